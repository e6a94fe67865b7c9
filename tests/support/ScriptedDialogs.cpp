/*
 * Implements the scripted dialogs. Each call is recorded, and where a result is needed it is taken
 * from the front of the matching queue through takeOr. An empty queue gives a fallback result and
 * adds a line to unexpected that names the dialog. The query helpers read back the messages that
 * were recorded.
 */
#include "ScriptedDialogs.h"

namespace {

template <typename T> T takeOr(QList<T> &queue, T fallback, QStringList &unexpected,
                               const QString &what) {
    // An empty queue returns the fallback and also records `what`, so the test can report which
    // dialog it had not scripted.
    if (queue.isEmpty()) {
        unexpected << what;
        return fallback;
    }
    return queue.takeFirst();
}

} // namespace

int ScriptedDialogs::showMessage(const QString &text, int kind, int defaultAnswer) {
    messages.append({text, kind, defaultAnswer});
    // Only the two question kinds use up an answer. Every other message returns 0 and leaves the
    // answers queue as it is.
    if (kind != MessQuestion && kind != MessQuestionCancel)
        return 0;
    // An unexpected save question is answered no, so the window closes and the test fails on
    // `unexpected` instead of waiting on a window that stays open.
    return takeOr(answers, int(MessNo), unexpected, QStringLiteral("question: ") + text);
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &, const QString &) {
    askedTitles << title;
    // Open and save dialogs take from the same fileNames queue, so the entries must be queued in
    // the order in which the dialogs appear.
    return takeOr(fileNames, QString(), unexpected, QStringLiteral("open file: ") + title);
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &, const QString &) {
    askedTitles << title;
    return takeOr(fileNames, QString(), unexpected, QStringLiteral("save file: ") + title);
}

QString ScriptedDialogs::existingFolder(const QString &title, const QString &) {
    askedTitles << title;
    return takeOr(folders, QString(), unexpected, QStringLiteral("folder: ") + title);
}

std::optional<QString> ScriptedDialogs::inputText(const QString &title, const QString &,
                                                  const QString &) {
    askedTitles << title;
    return takeOr(inputs, std::optional<QString>(), unexpected,
                  QStringLiteral("input: ") + title);
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const Message &message : messages)
        texts << message.text;
    return texts;
}

bool ScriptedDialogs::wasShown(const QString &text, int kind) const {
    for (const Message &message : messages) {
        if (message.text == text && message.kind == kind)
            return true;
    }
    return false;
}

bool ScriptedDialogs::openUrl(const QUrl &url) {
    openedUrls << url;
    return urlsOpen;
}

bool ScriptedDialogs::startProgram(const QString &program, const QStringList &) {
    startedPrograms << program;
    return programsStart;
}
