#pragma once

#include "gui/widgets/WidgetHelpers.h"

#include <QLineEdit>

// A box a password is typed into, shown as dots; it never holds a stored password.
inline QLineEdit *NewPasswordBox(QWidget *parent, const char *name) {
    auto *box = Named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}
