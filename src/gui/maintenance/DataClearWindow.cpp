/*
 * Builds the data-clearing dialog: one check box for each DataClearing group, laid out in three
 * rows, plus buttons to tick all, untick all, clear and close. Boxes are kept in m_boxes in the
 * order of DataClearing::groups(), so a box's index is its group number. clearTicked collects the
 * ticked indices after a confirmation and hands them to DataClearing::clear, then reports success,
 * or failure with any cause the database gives.
 */
#include "gui/maintenance/DataClearWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/SaveFailure.h"
#include "core/maintenance/DataClearing.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows the boxes stand in: groups 1–4, 5–7 and 8–10.
constexpr int RowStarts[] = {0, 4, 7};

// Maps a zero-based group index to its row. For example, index 5 is at least 4 but below 7, so it
// goes to row 1 at column 5 − 4 = 1; index 8 goes to row 2, column 1.
int rowOf(int group) { return group >= RowStarts[2] ? 2 : group >= RowStarts[1] ? 1 : 0; }

// The record groups of an item that its box ticks with it.
constexpr int EquipmentGroup = 0;
constexpr int ItemRecordGroups[] = {1, 2, 3};

} // namespace

DataClearWindow::DataClearWindow(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmDataClear"));
    setWindowTitle(tr("数据清理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto *header = new QLabel(tr("数据清理"), this);
    header->setStyleSheet(QStringLiteral("color: blue; font-size: 16px; font-weight: bold;"));

    auto *groupBox = new QGroupBox(this);
    auto *grid = new QGridLayout(groupBox);
    const QList<DataClearing::Group> &groups = DataClearing::groups();
    for (int index = 0; index < groups.size(); ++index) {
        auto *box = new QCheckBox(
            QCoreApplication::translate("DataClearWindow", groups[index].caption), groupBox);
        box->setObjectName(QString::fromLatin1(groups[index].box));
        const int row = rowOf(index);
        grid->addWidget(box, row, index - RowStarts[row]);
        m_boxes << box;
    }
    // Ticking the equipment box also ticks groups 1–3. Unticking it leaves them as they are.
    connect(m_boxes[EquipmentGroup], &QCheckBox::toggled, this, [this](bool ticked) {
        if (!ticked)
            return;
        for (int group : ItemRecordGroups)
            m_boxes[group]->setChecked(true);
    });
    auto *tickAllButton = new QPushButton(tr("全选"), groupBox);
    tickAllButton->setObjectName(QStringLiteral("Button3"));
    auto *untickAllButton = new QPushButton(tr("不选"), groupBox);
    untickAllButton->setObjectName(QStringLiteral("Button4"));
    // The tick-all and untick-all buttons sit on a fourth row, under the last row of boxes.
    grid->addWidget(tickAllButton, 3, 2);
    grid->addWidget(untickAllButton, 3, 3);
    connect(tickAllButton, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(untickAllButton, &QPushButton::clicked, this, [this] { tickAll(false); });

    auto *note = new QLabel(
        tr("    清理掉不需要的数据，及测试数据，数据被清理将不能恢复，请做好备份"), this);
    note->setWordWrap(true);
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto *close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *button : {tickAllButton, untickAllButton, ok, close})
        button->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &DataClearWindow::clearTicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *footer = new QHBoxLayout;
    footer->addWidget(note, 1);
    footer->addWidget(ok);
    footer->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(groupBox);
    layout->addLayout(footer);
    // The dialog is at least 520 wide; the layout's size hint sets its height.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
    CentreOnParent(this);
}

void DataClearWindow::tickAll(bool ticked) {
    for (QCheckBox *box : m_boxes)
        box->setChecked(ticked);
}

void DataClearWindow::clearTicked() {
    // The clearing goes ahead only on an explicit yes, because the question defaults to No.
    if (ShowMess(tr("数据清理，将删除所有列表框所选中的所有数据表的数据，") + QLatin1Char('\n') +
                     tr("建议您在清理之前，备份当前数据，真的要清除当前数据吗？"),
                 MessQuestion, MessNo) != MessYes)
        return;
    QList<int> ticked;
    // Because m_boxes follows the group order, the indices collected here are the group numbers
    // DataClearing::clear expects.
    for (int index = 0; index < m_boxes.size(); ++index) {
        if (m_boxes[index]->isChecked())
            ticked << index;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool cleared = DataClearing::clear(m_dm, ticked);
    // The wait cursor is restored before any result message.
    QApplication::restoreOverrideCursor();
    if (cleared) {
        ShowMess(tr("数据清理成功！"), MessInfo);
        return;
    }
    QString text = tr("操作失败，请检查连接...");
    const QString cause = SaveFailureCause(m_dm);
    // The cause is added on a new line only when SaveFailureCause gives some text.
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    ShowMess(text, MessError);
}
