/*
 * Small text helpers: cutting and padding, Indonesian date names, SQL date literals, and
 * conversion between QString and Windows-1252 bytes. Positions count from 1, and out-of-range
 * arguments give a defined result instead of an error. AppendLine and Md5Hex go through ToAnsi, so
 * they work on code page bytes and not on UTF-8.
 */
#include "core/TextUtils.h"

#include <QCryptographicHash>
#include <QFile>

namespace kivu {

QString RepeatChar(QChar c, int count) {
    return count <= 0 ? QString() : QString(count, c);
}

QString ZeroPad(int value, int width) {
    const QString digits = QString::number(value);
    // ZeroPad(7, 3) adds 3 - 1 = 2 zeros and gives "007"; a number longer than the width is kept
    // whole.
    return RepeatChar('0', width - digits.size()) + digits;
}

bool IsBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

QString TakeLeft(const QString& text, int count) {
    return count <= 0 ? QString() : text.left(count);
}

QString TakeMid(const QString& text, int start, int count) {
    if (start < 1)
        start = 1;
    if (start > text.size())
        return QString();
    // A count of zero or less still takes one character: TakeMid("ABC", 2, 0) gives "B".
    if (count <= 0)
        count = 1;
    return text.mid(start - 1, count);
}

QString TakeFrom(const QString& text, int start) {
    if (start < 1)
        start = 1;
    return start > text.size() ? QString() : text.mid(start - 1);
}

int TextPos(const QString& part, const QString& text) {
    if (part.isEmpty())
        return 0;
    // indexOf gives -1 when nothing is found, which becomes 0; a match at the start gives 1.
    return text.indexOf(part) + 1;
}

int TokenCount(const QString& text, QChar separator) {
    // Empty text counts as one token.
    return int(text.count(separator)) + 1;
}

QString TokenAt(const QString& text, int field, QChar separator) {
    QString rest = text;
    int count = 0;
    for (;;) {
        const qsizetype at = rest.indexOf(separator);
        // The last piece has no separator after it and comes back untrimmed. It also answers for a
        // field past the end: with "A;B;C", field 2 gives "B", and fields 3 and 9 both give "C".
        if (at < 0)
            return rest;
        if (++count == field)
            return rest.left(at).trimmed();
        rest = rest.mid(at + 1);
    }
}

QString SqlDate(const QDate& date) {
    return "'" + date.toString("yyyy-MM-dd") + "'";
}

QString SqlDateTime(const QDateTime& dateTime) {
    return "'" + dateTime.toString("yyyy-MM-dd HH:mm:ss") + "'";
}

QString MonthNameId(int month) {
    static const char* names[] = {"Januari", "Pebruari", "Maret",     "April",   "Mei",      "Juni",
                                  "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return (month >= 1 && month <= 12) ? QString(names[month - 1]) : QString();
}

QString MonthNameId(const QDate& date) {
    return MonthNameId(date.month());
}

QString DayNameId(const QDate& date) {
    // Qt numbers Monday 1 .. Sunday 7.
    static const char* names[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jum'at", "Sabtu", "Minggu"};
    const int d = date.dayOfWeek();
    return (d >= 1 && d <= 7) ? QString(names[d - 1]) : QString();
}

QString DateTextId(const QDate& date) {
    return date.toString("dd") + " " + MonthNameId(date) + " " + date.toString("yyyy");
}

bool AppendLine(const QString& file, const QString& line) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = ToAnsi(line) + "\r\n";
    // A short write or a failed flush, as on a full disk, is reported as false.
    return f.write(bytes) == bytes.size() && f.flush();
}

QString Md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(ToAnsi(text), QCryptographicHash::Md5).toHex());
}

namespace {
// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned ones.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

// ASCII and 0xA0 to 0xFF keep their code as the byte. Other characters are searched in the table,
// where the index gives the byte: U+20AC stands at index 0 and becomes 0x80. What is not found
// becomes '?', so the conversion can lose text.
QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u && u != 0)
                b = char(0x80 + i);
        out.append(b);
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // char may be signed, and bytes from 0x80 up would then be negative and miss the range
        // test below.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            out.append(QChar(kCp1252High[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

} // namespace kivu
