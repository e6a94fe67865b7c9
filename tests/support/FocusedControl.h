#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

// The design name of the control that has the focus: the named widget it belongs to, so a combo
// box's or spin box's inner line edit counts as the box; empty when nothing has the focus.
inline QString FocusedControl() {
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
            return widget->objectName();
    }
    return {};
}
