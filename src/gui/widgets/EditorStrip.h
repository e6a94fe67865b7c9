#pragma once

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QWidget;
class RecordNavigator;

// The bottom strip of the register's editors: 连续新增 (ticked) and the navigator share its left
// end, one for new records and the other for editing; 确定 and 取消 sit at its right. The
// controls carry their design names and belong to `form`.
struct EditorStrip {
    explicit EditorStrip(QWidget *form);

    QCheckBox *CheckBox1;
    RecordNavigator *DBNavigator1;
    QPushButton *Button1;
    QPushButton *Button2;
    QHBoxLayout *layout;
};
