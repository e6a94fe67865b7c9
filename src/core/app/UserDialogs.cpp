/*
 * Keeps one process-wide UserDialogs in a function-local static. Until another is installed, it is
 * a console version that writes each message to standard error, answers no to a question and
 * cancel to a cancellable one, and returns nothing from every dialog. install swaps in a
 * replacement and hands back the one it displaced. ShowMess goes through whichever dialogs are
 * current and narrows the raw answer to the values its kind allows.
 */
#include "core/app/UserDialogs.h"

#include <QTextStream>

namespace {

class ConsoleDialogs final : public UserDialogs {
public:
    int showMessage(const QString &text, int kind, int) override {
        QTextStream(stderr) << text << Qt::endl;
        // Without a user nothing is changed or thrown away: a save question is called off.
        if (kind == MessQuestionCancel)
            return MessCancel;
        // Any kind other than the two questions gets 0, which callers of those kinds ignore.
        return kind == MessQuestion ? MessNo : 0;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    bool openUrl(const QUrl &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

std::unique_ptr<UserDialogs> &installed() {
    // Built on the first call, so current() works before anything has been installed.
    static std::unique_ptr<UserDialogs> dialogs = std::make_unique<ConsoleDialogs>();
    return dialogs;
}

} // namespace

UserDialogs &UserDialogs::current() { return *installed(); }

std::unique_ptr<UserDialogs> UserDialogs::install(std::unique_ptr<UserDialogs> dialogs) {
    // A null argument puts the console version back, so current() never dereferences an empty
    // pointer.
    if (!dialogs)
        dialogs = std::make_unique<ConsoleDialogs>();
    std::swap(installed(), dialogs);
    return dialogs;
}

int ShowMess(const QString &text, int kind, int defaultAnswer) {
    const int answer = UserDialogs::current().showMessage(text, kind, defaultAnswer);
    if (kind == MessQuestion)
        return answer == MessYes ? MessYes : MessNo;
    if (kind == MessQuestionCancel)
        return answer == MessYes || answer == MessNo ? answer : int(MessCancel);
    return answer;
}
