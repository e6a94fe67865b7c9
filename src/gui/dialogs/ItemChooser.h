#pragma once

#include <QString>

#include <functional>

class QWidget;

// Lets the user choose an equipment item over `over`, starting at the code `current`; the code
// chosen, or an empty text when the user cancelled. Windows of other subsystems are handed one,
// so they need not know the register's chooser window.
using ItemChooser = std::function<QString(const QString &current, QWidget *over)>;
