/*
 * Reads a PDF back by running poppler's command-line tools and parsing what they print. pdftotext
 * gives the page texts, split on form feeds. pdfinfo gives "Key: value" lines. Both go through
 * runTool, which returns a marker text instead of an error when a tool fails.
 */
#include "PdfReadBack.h"

#include <QProcess>

namespace {

QString runTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // A run that passes 30 s or exits nonzero gives a text such as "<pdfinfo failed: …>", which no
    // expected page text or info value will match.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QStringList PdfPageTexts(const QString &path) {
    // NFKC folds the Kangxi radicals; the supplement's page radical has no folding.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC)
                             .replace(QChar(0x2EDA), QChar(0x9875));
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, so the split leaves an empty last piece, which
    // is dropped here.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString PdfInfo(const QString &path, const QString &key) {
    const QStringList lines = runTool(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}
