#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QtEndian>

#include <utility>

// The record layer of an .xls workbook stream (BIFF5 and BIFF8): records one after another, each
// a type, a length and that many bytes; texts too long for one record go on in CONTINUE records.

namespace Biff {

enum RecordType : quint16 {
    Formula = 0x0006,
    EndOfFile = 0x000A,
    DateMode = 0x0022,
    FilePassword = 0x002F,
    Continue = 0x003C,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    MultipleRk = 0x00BD,
    RichString = 0x00D6,
    ExtendedFormat = 0x00E0,
    SharedStrings = 0x00FC,
    SharedLabel = 0x00FD,
    Dimension = 0x0200,
    Number = 0x0203,
    Label = 0x0204,
    BoolOrError = 0x0205,
    FormulaString = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    BeginOfFile = 0x0809,
    // The beginnings of workbooks older than Excel 5.0.
    BeginOfFileBiff2 = 0x0009,
    BeginOfFileBiff3 = 0x0209,
    BeginOfFileBiff4 = 0x0409,
};

inline quint16 U16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}

inline quint32 U32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

inline double F64(const uchar *p)
{
    return qFromLittleEndian<double>(p);
}

// An RK value: a double with its low mantissa bits dropped, or a 30-bit integer, either of them
// possibly a hundredth of what it says.
double RkValue(quint32 rk);

struct Record {
    quint16 type = 0;
    const uchar *data = nullptr;
    qsizetype size = 0;
};

// Walks the records of a stream from an offset; never reads past the stream's end.
class RecordCursor {
public:
    enum class Step { Read, End, CutShort };

    RecordCursor(const QByteArray &stream, qsizetype from);
    // The next record; End when the stream ends at a record boundary, CutShort when a record
    // claims more bytes than are left.
    Step next(Record &record);
    // The type of the record after the current one, 0 when none.
    quint16 peekType() const;

private:
    const uchar *m_data;
    qsizetype m_position;
    qsizetype m_end;
};

// A record's bytes and those of the CONTINUE records after it, read as one run, except that
// text characters split between records start again with an option byte that says whether they
// go on one or two bytes wide. Every read is checked against the bytes there are.
class ContinuedBytes {
public:
    ContinuedBytes() = default;
    ContinuedBytes(const uchar *data, qsizetype size) { append(data, size); }
    void append(const uchar *data, qsizetype size) { m_pieces.append({data, size}); }
    // Adds the CONTINUE records that follow the cursor's current record.
    void appendContinues(RecordCursor &cursor);

    bool readU8(quint8 &value);
    bool readU16(quint16 &value);
    bool readU32(quint32 &value);
    bool skip(quint64 count);
    // A BIFF8 text: its length (one byte when `shortLength`, else two), its option flags, the
    // characters, then rich-text runs and phonetic data, which are skipped.
    bool readUnicodeString(QString &text, bool shortLength = false);
    // A BIFF5 text as it is stored: its length (one byte when `shortLength`, else two), then its bytes
    // in the workbook's code page.
    bool readByteString(QByteArray &bytes, bool shortLength = false);

private:
    bool readLength(quint16 &count, bool shortLength);
    bool readCharacters(qsizetype count, bool wide, QString &text);

    QVarLengthArray<std::pair<const uchar *, qsizetype>, 4> m_pieces;
    qsizetype m_piece = 0;
    qsizetype m_position = 0;
};

} // namespace Biff
