#pragma once

#include "core/data/SqlStatement.h"

#include <QString>

class QComboBox;
class QLabel;
class QWidget;
class QObject;
class QPainter;
class Database;

// Refills a pick-list from a statement: the non-blank values of its first column, as read, in
// row order. The text typed into an editable box stays. After a database error (shown by the
// data module) the box is left as it was.
void FillComboBySQL(Database &dm, const SqlStatement &statement, QComboBox *combo);

// Enables or disables the navigation, print, design and export commands of a window, found by
// object name without regard to letter case, in a fixed order; stops at the first one missing.
void EnableNavButtons(QObject *form, bool enabled);

// A one-pixel frame around (left, top)-(left + width, top + height): style 1 looks raised (white
// top and left edges), any other value sunken.
void DrawBevel(QPainter &canvas, int left, int top, int width, int height, int style);

// Gives a control its design name, the name the rest of the program knows it by.
template <typename Widget> Widget *Named(Widget *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The right-aligned caption of a form's field, its buddy.
QLabel *CaptionFor(const QString &text, QWidget *field);

// An editable pick-list of a form: values outside the list are welcome, but typing one does not
// add it to the list.
QComboBox *NewPickList(QWidget *parent, const char *name);
