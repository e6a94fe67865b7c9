#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Streams out of an OLE2 compound file, the container of .xls workbooks (and of other Office
// documents of that age). Every offset, sector number and size in the file is checked against
// the file before use, and every sector chain for loops, so that a damaged or hostile file gives
// words for the user and never a read past the end or a hang.
class CompoundFile {
public:
    // The container held in `bytes`; nothing, and `error` in words for the user, when its header,
    // allocation table or directory is damaged or cut short.
    static std::optional<CompoundFile> parse(QByteArray bytes, QString *error);

    // Whether the root storage holds a stream `name` (compared without case, as the format does).
    bool hasStream(QStringView name) const;
    // The whole of stream `name` in the root storage; nothing, and `error` in words, when its
    // sectors are missing, cut short or chained wrongly.
    std::optional<QByteArray> readStream(QStringView name, QString *error) const;

private:
    struct Entry {
        QString name;
        quint32 start = 0;
        quint64 size = 0;
    };

    CompoundFile() = default;
    bool readHeader(QString *error);
    bool readAllocationTable(QString *error);
    bool readDirectory(QString *error);
    // The sectors of the chain from `start` in `table` (the allocation table or the mini one),
    // at most `count` of them when given, else up to the chain's end.
    std::optional<QList<quint32>> chain(const QList<quint32> &table, quint32 start, std::optional<quint64> count,
                                        QString *error) const;
    // `size` bytes of the sectors from `start`, or the whole chain when `size` is not given.
    std::optional<QByteArray> readSectors(quint32 start, std::optional<quint64> size, QString *error) const;
    std::optional<QByteArray> readMiniSectors(quint32 start, quint64 size, QString *error) const;
    quint64 sectorSize() const { return quint64(1) << m_sectorShift; }

    QByteArray m_bytes;
    int m_sectorShift = 9;
    int m_miniSectorShift = 6;
    quint32 m_miniCutoff = 4096;
    bool m_wideSizes = false;
    quint32 m_firstMiniFatSector = 0;
    Entry m_root;
    QList<quint32> m_fat;
    QList<Entry> m_streams;
};
