#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// The generated registers the benchmarks read, kept in a cache folder between runs and made on
// first use. A file's name carries the schema and generator versions, so a change to either
// never lets an old file pass for a new one.
class Registers {
public:
    explicit Registers(QString folder) : m_folder(std::move(folder)) {}

    // The register of `items` items made with seed 1, with `repairsPerHundred` repair records
    // per hundred items on average; generated when missing.
    std::optional<QString> path(qint64 items, QString *error, int repairsPerHundred = 3);
    // The cache folder, for benchmarks that keep generated files of other kinds there.
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
};
