/*
 * Fills a status bar with sunken label panels, giving the one at wideIndex stretch 2 and the
 * others 1, and returns the labels in order.
 */
#include "gui/widgets/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

QList<QLabel *> AddStatusPanels(QStatusBar *bar, int count, int wideIndex) {
    QList<QLabel *> panels;
    bar->setSizeGripEnabled(false);
    for (int index = 0; index < count; ++index) {
        auto *panel = new QLabel(bar);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel, index == wideIndex ? 2 : 1);
        panels << panel;
    }
    return panels;
}
