#include "core/spreadsheet/CompoundFile.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

// Sector numbers at and above this one mark the end of a chain, free sectors and the sectors of
// the tables themselves; none of them names a sector of data.
constexpr quint32 LastRegularSector = 0xFFFFFFFA;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr int HeaderSize = 512;
constexpr int HeaderDifatEntries = 109;
constexpr int DirectoryEntrySize = 128;
// Far more than any workbook holds; a directory claiming more is damaged.
constexpr qsizetype LargestDirectory = 1 << 20;

enum EntryType : quint8 { StreamEntry = 2, RootEntry = 5 };

quint16 U16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 U32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

QString CutShort()
{
    return QCoreApplication::translate("SheetReader", "文件不完整（内容在文件结尾前中断），可能在复制或下载时被截断。");
}

QString Damaged()
{
    return QCoreApplication::translate("SheetReader", "文件结构异常，已拒绝读取。");
}

template <typename T>
std::optional<T> Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

bool FailBool(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

std::optional<CompoundFile> CompoundFile::parse(QByteArray bytes, QString *error)
{
    CompoundFile file;
    file.m_bytes = std::move(bytes);
    if (!file.readHeader(error) || !file.readAllocationTable(error) || !file.readDirectory(error))
        return std::nullopt;
    return file;
}

bool CompoundFile::readHeader(QString *error)
{
    if (m_bytes.size() < HeaderSize)
        return FailBool(error, CutShort());
    const char *h = m_bytes.constData();
    static const QByteArray signature = QByteArray::fromHex("d0cf11e0a1b11ae1");
    if (!m_bytes.startsWith(signature) || U16(h + 0x1C) != 0xFFFE)
        return FailBool(error, Damaged());
    m_sectorShift = U16(h + 0x1E);
    m_miniSectorShift = U16(h + 0x20);
    if ((m_sectorShift != 9 && m_sectorShift != 12) || m_miniSectorShift != 6)
        return FailBool(error, Damaged());
    if (qint64(sectorSize()) > m_bytes.size())
        return FailBool(error, CutShort());
    // Version 3 files may leave garbage in the high half of a stream's size.
    m_wideSizes = U16(h + 0x1A) >= 4;
    m_miniCutoff = U32(h + 0x38);
    if (m_miniCutoff == 0 || m_miniCutoff > (1u << 20))
        return FailBool(error, Damaged());
    m_firstMiniFatSector = U32(h + 0x3C);
    return true;
}

bool CompoundFile::readAllocationTable(QString *error)
{
    const char *h = m_bytes.constData();
    // The sectors wholly in the file, after the header.
    const quint64 fileSectors = quint64(m_bytes.size()) / sectorSize() - 1;
    const quint32 fatSectors = U32(h + 0x2C);
    if (fatSectors > fileSectors)
        return FailBool(error, fatSectors > 0x10000000 ? Damaged() : CutShort());

    // Where the table's sectors are: 109 in the header, the rest in a chain of extension sectors
    // whose last entry names the next one.
    QList<quint32> fatSectorNumbers;
    fatSectorNumbers.reserve(fatSectors);
    for (int i = 0; i < HeaderDifatEntries && quint32(fatSectorNumbers.size()) < fatSectors; ++i)
        fatSectorNumbers.append(U32(h + 0x4C + 4 * i));
    const quint32 perExtension = quint32(sectorSize() / 4) - 1;
    quint32 extension = U32(h + 0x44);
    std::vector<bool> seen(fileSectors, false);
    while (quint32(fatSectorNumbers.size()) < fatSectors) {
        if (extension >= fileSectors)
            return FailBool(error, extension > LastRegularSector ? Damaged() : CutShort());
        if (seen[extension])
            return FailBool(error, Damaged());
        seen[extension] = true;
        const char *entries = h + ((quint64(extension) + 1) << m_sectorShift);
        for (quint32 i = 0; i < perExtension && quint32(fatSectorNumbers.size()) < fatSectors; ++i)
            fatSectorNumbers.append(U32(entries + 4 * i));
        extension = U32(entries + 4 * perExtension);
    }

    const qsizetype perSector = qsizetype(sectorSize() / 4);
    m_fat.resize(fatSectorNumbers.size() * perSector);
    quint32 *out = m_fat.data();
    for (const quint32 sector : fatSectorNumbers) {
        if (sector >= fileSectors)
            return FailBool(error, sector > LastRegularSector ? Damaged() : CutShort());
        const char *entries = h + ((quint64(sector) + 1) << m_sectorShift);
        for (qsizetype i = 0; i < perSector; ++i)
            *out++ = U32(entries + 4 * i);
    }
    return true;
}

bool CompoundFile::readDirectory(QString *error)
{
    const auto directory = readSectors(U32(m_bytes.constData() + 0x30), std::nullopt, error);
    if (!directory)
        return false;
    const qsizetype count = std::min(directory->size() / DirectoryEntrySize, LargestDirectory);
    const auto entryAt = [&](qsizetype index) { return directory->constData() + index * DirectoryEntrySize; };
    const auto readEntry = [&](const char *e) {
        Entry entry;
        const int nameLength = std::min<int>(U16(e + 0x40), 64) / 2 - 1;  // the length counts a closing zero
        for (int i = 0; i < nameLength; ++i)
            entry.name.append(QChar(U16(e + 2 * i)));
        entry.start = U32(e + 0x74);
        entry.size = m_wideSizes ? qFromLittleEndian<quint64>(e + 0x78) : U32(e + 0x78);
        return entry;
    };
    if (count == 0 || quint8(entryAt(0)[0x42]) != RootEntry)
        return FailBool(error, Damaged());
    m_root = readEntry(entryAt(0));

    // The root's members form a tree through their left, right and child links; a damaged file
    // may link an entry twice, so each is visited once.
    std::vector<bool> visited(count, false);
    visited[0] = true;
    QList<quint32> pending{U32(entryAt(0) + 0x4C)};
    while (!pending.isEmpty()) {
        const quint32 id = pending.takeLast();
        if (id == NoEntry)
            continue;
        if (id >= quint32(count) || visited[id])
            return FailBool(error, Damaged());
        visited[id] = true;
        const char *e = entryAt(id);
        pending.append(U32(e + 0x44));
        pending.append(U32(e + 0x48));
        // Streams inside sub-storages (embedded objects) are not the workbook's own.
        if (quint8(e[0x42]) == StreamEntry)
            m_streams.append(readEntry(e));
    }
    return true;
}

bool CompoundFile::hasStream(QStringView name) const
{
    return std::any_of(m_streams.cbegin(), m_streams.cend(),
                       [&](const Entry &e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QByteArray> CompoundFile::readStream(QStringView name, QString *error) const
{
    const auto found = std::find_if(m_streams.cbegin(), m_streams.cend(),
                                    [&](const Entry &e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == m_streams.cend())
        return Fail<QByteArray>(error, Damaged());
    // No stream is larger than the file that holds it.
    if (found->size > quint64(m_bytes.size()))
        return Fail<QByteArray>(error, CutShort());
    if (found->size < m_miniCutoff)
        return readMiniSectors(found->start, found->size, error);
    return readSectors(found->start, found->size, error);
}

std::optional<QList<quint32>> CompoundFile::chain(const QList<quint32> &table, quint32 start,
                                                  std::optional<quint64> count, QString *error) const
{
    QList<quint32> sectors;
    std::vector<bool> seen(table.size(), false);
    quint32 sector = start;
    while (!count || quint64(sectors.size()) < *count) {
        if (sector == EndOfChain && !count)
            break;
        // A chain that ends early, names a sector the table does not cover or comes back on
        // itself is damaged (a file cut short still has its table, and fails on the missing bytes).
        if (sector >= quint64(table.size()) || seen[sector])
            return Fail<QList<quint32>>(error, Damaged());
        seen[sector] = true;
        sectors.append(sector);
        sector = table[sector];
    }
    return sectors;
}

std::optional<QByteArray> CompoundFile::readSectors(quint32 start, std::optional<quint64> size, QString *error) const
{
    const quint64 step = sectorSize();
    std::optional<quint64> count;
    if (size)
        count = (*size + step - 1) / step;
    const auto sectors = chain(m_fat, start, count, error);
    if (!sectors)
        return std::nullopt;
    const quint64 total = size ? *size : quint64(sectors->size()) * step;
    QByteArray bytes(qsizetype(total), Qt::Uninitialized);
    quint64 done = 0;
    for (const quint32 sector : *sectors) {
        const quint64 offset = (quint64(sector) + 1) << m_sectorShift;
        // The file's last sector may be shorter when the stream ends inside it.
        const quint64 take = std::min(step, total - done);
        if (offset + take > quint64(m_bytes.size()))
            return Fail<QByteArray>(error, CutShort());
        std::copy_n(m_bytes.constData() + offset, take, bytes.data() + done);
        done += take;
    }
    return bytes;
}

std::optional<QByteArray> CompoundFile::readMiniSectors(quint32 start, quint64 size, QString *error) const
{
    if (size == 0)
        return QByteArray();
    // The small streams live in 64-byte sectors of the root's own stream, chained by the mini table.
    const auto miniFatBytes = readSectors(m_firstMiniFatSector, std::nullopt, error);
    if (!miniFatBytes)
        return std::nullopt;
    QList<quint32> miniFat(miniFatBytes->size() / 4);
    for (qsizetype i = 0; i < miniFat.size(); ++i)
        miniFat[i] = U32(miniFatBytes->constData() + 4 * i);
    if (m_root.size > quint64(m_bytes.size()))
        return Fail<QByteArray>(error, CutShort());
    const auto miniStream = readSectors(m_root.start, m_root.size, error);
    if (!miniStream)
        return std::nullopt;
    const quint64 step = quint64(1) << m_miniSectorShift;
    const auto sectors = chain(miniFat, start, (size + step - 1) / step, error);
    if (!sectors)
        return std::nullopt;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    quint64 done = 0;
    for (const quint32 sector : *sectors) {
        const quint64 offset = quint64(sector) << m_miniSectorShift;
        const quint64 take = std::min(step, size - done);
        if (offset + take > quint64(miniStream->size()))
            return Fail<QByteArray>(error, CutShort());
        std::copy_n(miniStream->constData() + offset, take, bytes.data() + done);
        done += take;
    }
    return bytes;
}
