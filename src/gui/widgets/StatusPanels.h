#pragma once

#include <QList>

class QLabel;
class QStatusBar;

// Fills a window's status bar with `count` sunken panels, as the register's windows show their
// state; the panel at `wideIndex` (if any) takes twice the room of the others.
QList<QLabel *> AddStatusPanels(QStatusBar *bar, int count, int wideIndex = -1);
