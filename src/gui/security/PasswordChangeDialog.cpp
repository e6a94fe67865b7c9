/*
 * Lets the logged-in operator replace their own password. The constructor builds the form and its
 * key handling, and OK runs changePassword and then closes the dialog. Afterwards changed() tells
 * the caller whether a new password was stored. The record read in changePassword serves twice: it
 * checks the old password, and it is the base handed to StoreOperatorPassword. A refused save is
 * therefore reported through ReportSave with the operator-changed message.
 */
#include "gui/security/PasswordChangeDialog.h"

#include "core/app/Passwords.h"
#include "core/app/UserDialogs.h"
#include "core/security/OperatorStore.h"
#include "gui/security/PasswordBox.h"
#include "gui/widgets/FormKeys.h"
#include "gui/widgets/SaveReport.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordChangeDialog::PasswordChangeDialog(Database &dm, const QString &operatorName,
                                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_operator(operatorName) {
    setObjectName(QStringLiteral("frmModPass"));
    setWindowTitle(tr("更改密码"));
    buildLayout();
    // m_ok and m_cancel must exist before FormKeys gets them, so buildLayout runs first.
    auto *keys = new FormKeys(this, m_ok, m_cancel);
    keys->watchControls();
    // The dialog takes the size its layout asks for, but never less than 300 by 200 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(300, 200)));
    CentreOnParent(this);
    edtOldPass->setFocus();
}

void PasswordChangeDialog::buildLayout() {
    auto *current = Named(new QLabel(tr("当前操作员：") + m_operator + QLatin1Char(' '), this),
                          "lblOperator");
    auto *heading = Named(new QLabel(tr("更改登录密码"), this), "lblHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    edtOldPass = NewPasswordBox(this, "edtOldPass");
    edtNewPass = NewPasswordBox(this, "edtNewPass");
    edtAdjustPass = NewPasswordBox(this, "edtAdjustPass");
    auto *fields = new QGridLayout;
    fields->addWidget(CaptionFor(tr("旧密码："), edtOldPass), 0, 0);
    fields->addWidget(edtOldPass, 0, 1);
    fields->addWidget(CaptionFor(tr("新密码："), edtNewPass), 1, 0);
    fields->addWidget(edtNewPass, 1, 1);
    fields->addWidget(CaptionFor(tr("再输一遍："), edtAdjustPass), 2, 0);
    fields->addWidget(edtAdjustPass, 2, 1);

    m_ok = Named(new QPushButton(tr("确定(&O)"), this), "btnOk");
    m_cancel = Named(new QPushButton(tr("取消(&C)"), this), "btnCancel");
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PasswordChangeDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(current);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void PasswordChangeDialog::onOk() {
    changePassword();
    accept();
}

void PasswordChangeDialog::changePassword() {
    // The cursor is restored before any message box below, so the user never answers one under a
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor); // checking a password takes a moment
    const std::optional<OperatorPassword> stored = LoadOperatorPassword(m_dm, m_operator);
    const bool oldMatches = stored && CheckPass(edtOldPass->text(), stored->hash);
    QApplication::restoreOverrideCursor();
    // An operator another user deleted meanwhile has no password to change.
    if (!stored)
        return;
    if (!oldMatches) {
        ShowMess(tr("旧口令输入错误，不能更改！"), MessWarning);
        return;
    }
    if (edtNewPass->text() != edtAdjustPass->text()) {
        ShowMess(tr("新口令错误，不能更改！"), MessInfo);
        edtNewPass->clear();
        edtAdjustPass->clear();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The record read above, not a fresh one, goes to the store with the new text, so the save
    // works from the same record the old password was checked against.
    const SaveResult result = StoreOperatorPassword(m_dm, *stored, edtNewPass->text());
    QApplication::restoreOverrideCursor();
    // An empty callable is passed where the other windows pass a column-to-caption mapping. When
    // ReportSave returns false, m_changed stays false.
    if (!ReportSave(m_dm, result, OperatorChangedMeanwhile(), {}))
        return;
    // Set only after ReportSave accepted the save, so changed() stays false on every path that
    // returns early.
    m_changed = true;
    ShowMess(tr("更改口令成功！"), MessInfo);
}
