/*
 * Creates the strip's controls as children of `form`, each given its design name through Named,
 * and lines them up left to right: the check box and navigator, a stretch, then the two buttons.
 * The layout is made without a parent and is set on no widget here.
 */
#include "gui/widgets/EditorStrip.h"

#include "gui/widgets/RecordNavigator.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

EditorStrip::EditorStrip(QWidget *form)
    : CheckBox1(Named(new QCheckBox(QCoreApplication::translate("EditorStrip", "连续新增"), form),
                      "CheckBox1")),
      DBNavigator1(Named(new RecordNavigator(form), "DBNavigator1")),
      Button1(Named(new QPushButton(QCoreApplication::translate("EditorStrip", "确定"), form),
                    "Button1")),
      Button2(Named(new QPushButton(QCoreApplication::translate("EditorStrip", "取消"), form),
                    "Button2")),
      layout(new QHBoxLayout) {
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);
    layout->addWidget(DBNavigator1);
    // The stretch keeps the two buttons at the right end whatever the form's width.
    layout->addStretch(1);
    layout->addWidget(Button1);
    layout->addWidget(Button2);
}
