/*
 * Finds the cached register file for an item count and repair rate, or makes it with the generator
 * when it is missing, reporting the generation and its time on stderr.
 */
#include "Registers.h"

#include "RegisterGenerator.h"
#include "core/schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

std::optional<QString> Registers::path(qint64 items, QString *error, int repairsPerHundred) {
    const RegisterGenerator::Options defaults;
    // The repairs part appears only when the rate differs from the generator's default, so files
    // at the default rate keep the shorter name; 100000 items at a rate of 5 give
    // items-100000-repairs5 followed by the version parts.
    const QString repairs = repairsPerHundred == defaults.repairsPerHundred
                                ? QString()
                                : QStringLiteral("-repairs%1").arg(repairsPerHundred);
    const QString file =
        QDir(m_folder).absoluteFilePath(QStringLiteral("items-%1%2-schema%3-gen%4.db")
                                            .arg(items)
                                            .arg(repairs)
                                            .arg(Schema::Version)
                                            .arg(RegisterGenerator::Version));
    // Any existing file of that name is taken as it is; its contents are not checked.
    if (QFileInfo(file).isFile())
        return file;

    QTextStream err(stderr);
    err << "generating " << file << " ...\n";
    err.flush();
    RegisterGenerator::Options options;
    options.items = items;
    options.repairsPerHundred = repairsPerHundred;
    RegisterGenerator::Result result;
    // On failure the generator's message is left in `error` and nothing is returned.
    if (!RegisterGenerator::generate(file, options, &result, error))
        return std::nullopt;
    err << "  " << result.items << " items, " << result.repairs << " repair records in "
        << QString::number(result.createSeconds + result.fillSeconds, 'f', 2) << " s\n";
    return file;
}
