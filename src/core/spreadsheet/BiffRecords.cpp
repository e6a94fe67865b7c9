/*
 * Decodes RK numbers and walks a BIFF workbook stream record by record. RecordCursor hands out
 * each record's type, length and a pointer into the stream's bytes. ContinuedBytes reads a record
 * and the CONTINUE records after it as one sequence of pieces. A caller takes a record from the
 * cursor, wraps its bytes in ContinuedBytes, then calls appendContinues on the same cursor, which
 * moves the cursor past the continuations; after that it reads integers and strings. The pieces
 * point into the stream, so the stream must outlive both objects.
 */
#include "core/spreadsheet/BiffRecords.h"

#include <algorithm>
#include <cstring>

namespace Biff {

double RkValue(quint32 rk)
{
    double value;
    // With bit 1 set, the upper 30 bits are a signed integer, and the arithmetic shift keeps its
    // sign: rk 0xFFFFFFFE gives -1.
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        // Otherwise the 30 bits are the top of a double. The two flag bits are cleared, the bits
        // are moved into the high word, and the low 32 bits are zero.
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    // Bit 0 divides either form by 100. For example, rk 0x193 carries the integer 100 and reads
    // back as 1.0.
    return (rk & 0x01) ? value / 100.0 : value;
}

// Clamping the offset makes a negative or oversized one start at the stream's beginning or end,
// never outside it.
RecordCursor::RecordCursor(const QByteArray &stream, qsizetype from)
    : m_data(reinterpret_cast<const uchar *>(stream.constData())),
      m_position(std::clamp<qsizetype>(from, 0, stream.size())), m_end(stream.size())
{
}

RecordCursor::Step RecordCursor::next(Record &record)
{
    if (m_position == m_end)
        return Step::End;
    // A tail of one to three bytes cannot hold the type and length header, so it is CutShort, not
    // End.
    if (m_end - m_position < 4)
        return Step::CutShort;
    const uchar *head = m_data + m_position;
    const qsizetype size = U16(head + 2);
    // Subtracting instead of adding cannot overflow. The cursor advances only past whole records,
    // so after CutShort it stays on the broken header.
    if (m_end - m_position - 4 < size)
        return Step::CutShort;
    record = {U16(head), head + 4, size};
    m_position += 4 + size;
    return Step::Read;
}

quint16 RecordCursor::peekType() const
{
    // 0 also stands for fewer than four bytes left, so a truncated header never matches Continue.
    return m_end - m_position >= 4 ? U16(m_data + m_position) : 0;
}

void ContinuedBytes::appendContinues(RecordCursor &cursor)
{
    Record record;
    // Stops at the first record of another type, leaving the cursor on it, or at a cut-short
    // CONTINUE, which stays unread.
    while (cursor.peekType() == Continue && cursor.next(record) == RecordCursor::Step::Read)
        append(record.data, record.size);
}

bool ContinuedBytes::readU8(quint8 &value)
{
    // Passes over used-up pieces, empty ones included, so a multi-byte value may straddle two
    // records.
    while (m_piece < m_pieces.size() && m_position == m_pieces[m_piece].second) {
        ++m_piece;
        m_position = 0;
    }
    if (m_piece == m_pieces.size())
        return false;
    value = m_pieces[m_piece].first[m_position++];
    return true;
}

bool ContinuedBytes::readU16(quint16 &value)
{
    quint8 low, high;
    if (!readU8(low) || !readU8(high))
        return false;
    value = quint16(low | (high << 8));
    return true;
}

bool ContinuedBytes::readU32(quint32 &value)
{
    quint16 low, high;
    if (!readU16(low) || !readU16(high))
        return false;
    value = low | (quint32(high) << 16);
    return true;
}

bool ContinuedBytes::skip(quint64 count)
{
    while (count > 0) {
        // Each pass uses up the rest of one piece. A count reaching past the last piece fails.
        if (m_piece == m_pieces.size())
            return false;
        const quint64 left = quint64(m_pieces[m_piece].second - m_position);
        if (count <= left) {
            m_position += qsizetype(count);
            return true;
        }
        count -= left;
        ++m_piece;
        m_position = 0;
    }
    return true;
}

bool ContinuedBytes::readLength(quint16 &count, bool shortLength)
{
    if (!shortLength)
        return readU16(count);
    quint8 length;
    if (!readU8(length))
        return false;
    count = length;
    return true;
}

bool ContinuedBytes::readCharacters(qsizetype count, bool wide, QString &text)
{
    // The string is sized up front and filled one piece at a time; it is only meaningful when true
    // is returned.
    text = QString(count, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype done = 0;
    while (done < count) {
        if (m_piece == m_pieces.size())
            return false;
        if (m_position == m_pieces[m_piece].second) {
            // Characters split here: the next record starts with their option byte again.
            if (++m_piece == m_pieces.size())
                return false;
            m_position = 0;
            quint8 options;
            if (!readU8(options))
                return false;
            // The width can change at a record boundary. For example, the first characters may be
            // two bytes wide and the rest one byte.
            wide = options & 0x01;
        }
        const uchar *in = m_pieces[m_piece].first + m_position;
        const qsizetype left = m_pieces[m_piece].second - m_position;
        // In wide mode only whole two-byte characters in this piece count, so a single odd byte
        // left gives take 0.
        const qsizetype take = std::min(count - done, wide ? left / 2 : left);
        if (take == 0)
            return false;  // half a two-byte character
        if (wide) {
            for (qsizetype i = 0; i < take; ++i)
                out[done + i] = char16_t(U16(in + 2 * i));
        } else {
            for (qsizetype i = 0; i < take; ++i)
                out[done + i] = char16_t(in[i]);
        }
        done += take;
        m_position += wide ? 2 * take : take;
    }
    return true;
}

bool ContinuedBytes::readUnicodeString(QString &text, bool shortLength)
{
    quint16 count = 0;
    quint8 options = 0;
    if (!readLength(count, shortLength) || !readU8(options))
        return false;
    quint16 runs = 0;
    quint32 phoneticSize = 0;
    // Bit 3 announces a count of 4-byte rich-text runs and bit 2 a phonetic size. Both counts come
    // before the characters, but their data follows them and is skipped.
    if ((options & 0x08) && !readU16(runs))
        return false;
    if ((options & 0x04) && !readU32(phoneticSize))
        return false;
    return readCharacters(count, options & 0x01, text) && skip(4ull * runs) && skip(phoneticSize);
}

bool ContinuedBytes::readByteString(QByteArray &bytes, bool shortLength)
{
    quint16 count = 0;
    if (!readLength(count, shortLength))
        return false;
    bytes.resize(count);
    for (quint16 i = 0; i < count; ++i) {
        quint8 byte;
        if (!readU8(byte))
            return false;
        bytes[i] = char(byte);
    }
    return true;
}

} // namespace Biff
