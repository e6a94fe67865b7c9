/*
 * Shows messages, file and folder pickers and a text prompt with Qt widgets, and hands links and
 * programs to the desktop. Each dialog's parent is whatever window is active at the time of the
 * call, so a dialog may have none.
 */
#include "gui/app/QtUserDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct KindLook {
    QMessageBox::Icon icon;
    const char *title; // marked for translation, translated where the box is made
};

// Question kinds share one look, and any kind not listed is shown as information.
KindLook lookOf(int kind) {
    switch (kind) {
    case MessQuestion:
    case MessQuestionCancel:
        return {QMessageBox::Question, QT_TRANSLATE_NOOP("QtUserDialogs", "询问")};
    case MessWarning:
        return {QMessageBox::Warning, QT_TRANSLATE_NOOP("QtUserDialogs", "警告")};
    case MessError:
        return {QMessageBox::Critical, QT_TRANSLATE_NOOP("QtUserDialogs", "错误")};
    default:
        return {QMessageBox::Information, QT_TRANSLATE_NOOP("QtUserDialogs", "提示")};
    }
}

// This is null when no window of the application is active, and the dialog then opens without a
// parent.
QWidget *activeParent() { return QApplication::activeWindow(); }

} // namespace

int QtUserDialogs::showMessage(const QString &text, int kind, int defaultAnswer) {
    const KindLook look = lookOf(kind);
    QMessageBox box(look.icon, QCoreApplication::translate("QtUserDialogs", look.title), text,
                    QMessageBox::NoButton, activeParent());
    // Questions get Yes and No, plus Cancel for MessQuestionCancel. Only a defaultAnswer of MessNo
    // makes No the default; any other value makes it Yes.
    if (kind == MessQuestion || kind == MessQuestionCancel) {
        QPushButton *yes = box.addButton(QCoreApplication::translate("QtUserDialogs", "是(&Y)"),
                                          QMessageBox::YesRole);
        QPushButton *no = box.addButton(QCoreApplication::translate("QtUserDialogs", "否(&N)"),
                                         QMessageBox::NoRole);
        QPushButton *cancel = nullptr;
        if (kind == MessQuestionCancel)
            cancel = box.addButton(QCoreApplication::translate("QtUserDialogs", "取消"),
                                   QMessageBox::RejectRole);
        box.setDefaultButton(defaultAnswer == MessNo ? no : yes);
        // Escape, and closing the box, pick Cancel when there is one and No otherwise.
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes)
            return MessYes;
        // With a Cancel button, anything except Yes or No, including Escape, returns MessCancel;
        // without one, anything except Yes returns MessNo.
        return cancel && box.clickedButton() != no ? MessCancel : MessNo;
    }
    box.addButton(QCoreApplication::translate("QtUserDialogs", "确定"), QMessageBox::AcceptRole);
    box.exec();
    // Boxes that are not questions have a single button and always return 0.
    return 0;
}

QString QtUserDialogs::openFileName(const QString &title, const QString &folder,
                                    const QString &filter) {
    return QFileDialog::getOpenFileName(activeParent(), title, folder, filter);
}

QString QtUserDialogs::saveFileName(const QString &title, const QString &folder,
                                    const QString &filter) {
    return QFileDialog::getSaveFileName(activeParent(), title, folder, filter);
}

QString QtUserDialogs::existingFolder(const QString &title, const QString &folder) {
    return QFileDialog::getExistingDirectory(activeParent(), title, folder);
}

std::optional<QString> QtUserDialogs::inputText(const QString &title, const QString &prompt,
                                                const QString &initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(activeParent(), title, prompt, QLineEdit::Normal, initial, &ok);
    // Cancelling returns nothing, so it stays distinct from confirming an empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

bool QtUserDialogs::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

bool QtUserDialogs::startProgram(const QString &program, const QStringList &arguments) {
    // True only when the program could be started. It runs on independently of this process.
    return QProcess::startDetached(program, arguments);
}
