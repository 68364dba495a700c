/*
 * Turns one row of server text into a line of fields separated by "|". The constructor settles a
 * kind and a rule for each column once, so that Append only has to walk the columns of every row.
 * For each field Append first tries appendPlain, which copies bytes straight into the line when
 * their form is simple enough. When that refuses, Value builds a typed variant and ExportValue,
 * ValueProblem and ToAnsi do the work. The two paths must give the same text for the same value,
 * so a change to one belongs in the other too.
 */
#include "console/logic/DetailLineFormat.h"

#include "core/TextUtils.h"
#include "submission/SubmissionCheck.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace kivu {

namespace {

// The type the driver gives a column of the server's type.
QMetaType driverType(const RowStream::Column& c) {
    switch (c.type) {
    case RowStream::Tiny:
    case RowStream::Short:
    case RowStream::Long:
    case RowStream::Int24:
        return QMetaType(c.isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case RowStream::Year:
        return QMetaType(QMetaType::Int);
    case RowStream::LongLong:
        return QMetaType(c.isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    // Typed as an unsigned number, yet the constructor gives it Kind::Other, which keeps it off
    // the integer shortcut.
    case RowStream::Bit:
        return QMetaType(QMetaType::ULongLong);
    case RowStream::Decimal:
    case RowStream::NewDecimal:
    case RowStream::Float:
    case RowStream::Double:
        return QMetaType(QMetaType::Double);
    case RowStream::Date:
    case RowStream::NewDate:
        return QMetaType(QMetaType::QDate);
    case RowStream::Time:
        return QMetaType(QMetaType::QTime);
    case RowStream::DateTime:
    case RowStream::Timestamp:
        return QMetaType(QMetaType::QDateTime);
    default:
        return QMetaType(c.binary ? QMetaType::QByteArray : QMetaType::QString);
    }
}

// No byte that needs the general path: ASCII without "|", CR, LF, TAB or NUL.
bool plainAscii(const char* data, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        // Plain char may be signed; without the cast a byte of 0x80 or more could be negative and
        // pass the first test.
        const auto b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 || b == '|' || b == '\r' || b == '\n' || b == '\t' || b == 0)
            return false;
    }
    return true;
}

// "-123", "0": the text an integer column's value gives again.
bool canonicalInteger(const char* data, qsizetype length) {
    // Reads data[0] before looking at the length, so the caller must rule out an empty text first.
    qsizetype i = data[0] == '-' ? 1 : 0;
    // Refuses "-" alone, leading zeros as in "007", and "-0", since a number would not print back
    // that way.
    if (i >= length || (data[i] == '0' && length - i > 1) || (i == 1 && data[1] == '0'))
        return false;
    for (; i < length; ++i)
        if (data[i] < '0' || data[i] > '9')
            return false;
    return true;
}

// A decimal text that the general number form leaves as it is: no exponent, a whole part that is not 0 and has
// no leading zero, no trailing zero after the point, at most 15 digits.
bool canonicalNumber(const char* data, qsizetype length) {
    qsizetype i = data[0] == '-' ? 1 : 0;
    // A leading zero is refused even in "0.5"; such values take the general path.
    if (i >= length || data[i] == '0')
        return false;
    int digits = 0;
    qsizetype point = -1;
    for (; i < length; ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && point < 0) {
            point = i;
        } else {
            return false;
        }
    }
    // A double holds 15 significant decimal digits faithfully; with more, the general path might
    // print other digits than the text has.
    if (digits > 15)
        return false;
    // "12.5" and "12" pass, while "12." and "12.50" are refused because the number form would
    // shorten them.
    return point < 0 || (point < length - 1 && data[length - 1] != '0');
}

// QByteArray::append goes through the general insert; a line grows by plain copies into its reserved room.
void put(QByteArray& line, const char* data, qsizetype length) {
    const qsizetype at = line.size();
    // Growing may move the buffer, so line.data() is asked for only after the resize.
    line.resize(at + length);
    std::memcpy(line.data() + at, data, size_t(length));
}

void put(QByteArray& line, char c) {
    const qsizetype at = line.size();
    line.resize(at + 1);
    line.data()[at] = c;
}

// "#0.00" of a plain decimal text ("-12.345"), rounded half away from zero as the general number path rounds;
// false for any other text (exponents, blanks), which then takes that path.
bool putTwoDecimals(QByteArray& line, const char* data, qsizetype length) {
    qsizetype i = data[0] == '-' ? 1 : 0;
    const bool negative = i == 1;
    const qsizetype wholeFrom = i;
    while (i < length && data[i] >= '0' && data[i] <= '9')
        ++i;
    const qsizetype wholeTo = i;
    qsizetype fractionFrom = i, fractionTo = i;
    if (i < length && data[i] == '.') {
        fractionFrom = ++i;
        while (i < length && data[i] >= '0' && data[i] <= '9')
            ++i;
        fractionTo = i;
    }
    // Refuses trailing characters and texts without a digit ("", "-", "."). The limit of 60 whole
    // digits keeps the carry digit and two decimals, 63 characters at most, inside the buffer.
    // Nothing has been written to the line yet, so the caller can still fall back.
    if (i != length || (wholeTo == wholeFrom && fractionTo == fractionFrom) || wholeTo - wholeFrom > 60)
        return false;
    // A digit for the carry, the whole part, two decimals.
    char digits[64];
    qsizetype n = 0;
    digits[n++] = '0';
    for (qsizetype k = wholeFrom; k < wholeTo; ++k)
        digits[n++] = data[k];
    // Missing decimals are filled with zeros: "7.5" gives 7.50 and "7" gives 7.00.
    for (qsizetype k = 0; k < 2; ++k)
        digits[n++] = fractionFrom + k < fractionTo ? data[fractionFrom + k] : '0';
    // Only the third decimal decides the rounding. "-12.345" holds 01234 and becomes 01235,
    // written as -12.35. "9.995" holds 0999, and the carry runs through the nines to 1000, written
    // as 10.00. The zero put in front stops the loop at the latest there.
    if (fractionTo - fractionFrom > 2 && data[fractionFrom + 2] >= '5') {
        qsizetype k = n - 1;
        while (digits[k] == '9')
            digits[k--] = '0';
        ++digits[k];
    }
    const qsizetype wholeEnd = n - 2;
    // Drops leading zeros but keeps one whole digit, so ".5" is written as 0.50.
    qsizetype from = 0;
    while (from < wholeEnd - 1 && digits[from] == '0')
        ++from;
    // A value that rounds to zero has no sign.
    if (negative && !std::all_of(digits + from, digits + n, [](char d) { return d == '0'; }))
        put(line, '-');
    put(line, digits + from, wholeEnd - from);
    put(line, '.');
    put(line, digits + wholeEnd, 2);
    return true;
}

// Reads exactly n digits; -1 marks any other character, which the date check then rejects as a
// year, month or day.
int number(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

} // namespace

// Columns are kept in the order given, and Value and Append use that position as the index into
// the row, so the list must describe the same result set as the rows passed later.
DetailLineFormat::DetailLineFormat(const QList<RowStream::Column>& columns, const TableRules& rules)
    : known_(rules.known) {
    for (int i = 0; i < columns.size(); ++i) {
        const RowStream::Column& s = columns[i];
        Column c;
        c.name = s.name;
        c.type = driverType(s);
        c.rule = rules.ruleOf(s.name);
        c.dateRule = rules.dateRule;
        c.binary = s.binary;
        c.serverType = s.type;
        switch (c.type.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Bit shares the unsigned type with real integers, so only the server type tells them
            // apart here.
            c.kind = s.type == RowStream::Bit ? Kind::Other : Kind::Integer;
            break;
        case QMetaType::Double:
            c.kind = Kind::Number;
            break;
        case QMetaType::QDate:
            c.kind = Kind::Date;
            break;
        case QMetaType::QString:
            c.kind = s.type == RowStream::String ? Kind::FixedChar : Kind::Text;
            break;
        default:
            c.kind = Kind::Other;
        }
        columns_ << c;
    }
}

// The general path's reading of a field. A NULL becomes a null variant that still carries the
// column's type, which keeps it distinct from an empty text.
QVariant DetailLineFormat::Value(const RowStream& row, int column) const {
    const Column& c = columns_[column];
    if (row.IsNull(column))
        return QVariant(c.type);
    const char* data = row.Data(column);
    const qsizetype length = row.Length(column);
    if (c.type.id() == QMetaType::QByteArray)
        return QByteArray(data, length);
    const QString text = QString::fromUtf8(data, length);
    switch (c.type.id()) {
    case QMetaType::Int:
        return text.toInt();
    case QMetaType::UInt:
        return text.toUInt();
    case QMetaType::LongLong:
        return c.serverType == RowStream::Bit ? QVariant() : QVariant(text.toLongLong());
    case QMetaType::ULongLong:
        return text.toULongLong();
    case QMetaType::QDate:
        return QDate::fromString(text, Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(text, Qt::ISODate);
    case QMetaType::QDateTime:
        return QDateTime::fromString(text, Qt::ISODate);
    default:
        // A Double column reaches this too: its variant holds a string, so no digits are lost in a
        // conversion, and Append passes the column type to ExportValue separately.
        return text; // numbers as their decimal text
    }
}

// Returns true when the field is finished, even if it added nothing, and false when the general
// path must do it. Every refusal comes before the first write, otherwise Append would put the
// value after a half-written one. For a NULL, data is not read.
bool DetailLineFormat::appendPlain(const Column& c, const char* data, qsizetype length, bool isNull,
                                   QByteArray& line) const {
    if (c.kind == Kind::Date) {
        if (c.rule != ColumnRule::General)
            return false;
        if (isNull) {
            if (c.dateRule)
                put(line, "18991230", 8);
            return true;
        }
        if (length != 10 || data[4] != '-' || data[7] != '-')
            return false;
        // Zero dates such as "0000-00-00", years below 1000 and impossible days go to the general
        // path.
        const int y = number(data, 4), m = number(data + 5, 2), d = number(data + 8, 2);
        if (y < 1000 || !QDate::isValid(y, m, d))
            return false;
        // 2024-03-31 is written as 20240331 under the date rule and as 03/31/2024 without it.
        if (c.dateRule) {
            put(line, data, 4);
            put(line, data + 5, 2);
            put(line, data + 8, 2);
        } else {
            put(line, data + 5, 2);
            put(line, '/');
            put(line, data + 8, 2);
            put(line, '/');
            put(line, data, 4);
        }
        return true;
    }
    // Tested ahead of the general NULL case, because under this rule a NULL is written as 0.00 and
    // not as an empty field.
    if (c.rule == ColumnRule::TwoDecimals) {
        if (isNull) {
            put(line, "0.00", 4);
            return true;
        }
        return length > 0 && putTwoDecimals(line, data, length);
    }
    if (isNull)
        return c.kind != Kind::Other;
    switch (c.kind) {
    case Kind::Text:
    case Kind::FixedChar: {
        if (!plainAscii(data, length))
            return false;
        // Padding goes before the rule is applied, and only at the end; spaces inside the text
        // stay for the rule to judge.
        if (c.kind == Kind::FixedChar)
            while (length > 0 && data[length - 1] == ' ')
                --length;
        if (c.rule != ColumnRule::StripCode) {
            put(line, data, length);
            return true;
        }
        for (qsizetype i = 0; i < length; ++i)
            if (!StrippedByte(data[i]))
                put(line, data[i]);
        return true;
    }
    case Kind::Integer:
        if (c.rule != ColumnRule::General || length == 0 || !canonicalInteger(data, length))
            return false;
        put(line, data, length);
        return true;
    case Kind::Number:
        if (c.rule != ColumnRule::General || length == 0 || !canonicalNumber(data, length))
            return false;
        put(line, data, length);
        return true;
    default:
        return false;
    }
}

// Adds to whatever the line already holds and writes no line end. With unknown rules it adds
// nothing at all. A problem is recorded with its column index and the value is still written, so
// the caller has to look at problems before using the line.
void DetailLineFormat::Append(const RowStream& row, QByteArray& line, QList<QPair<int, QString>>& problems) const {
    if (!known_)
        return;
    for (int i = 0; i < columns_.size(); ++i) {
        if (i > 0)
            put(line, '|');
        const Column& c = columns_[i];
        const bool isNull = row.IsNull(i);
        if (appendPlain(c, row.Data(i), isNull ? 0 : row.Length(i), isNull, line))
            continue;
        QVariant v = Value(row, i);
        if (c.kind == Kind::FixedChar && !v.isNull()) {
            // A server that pads fixed-length texts: the file carries them without.
            QString s = v.toString();
            qsizetype n = s.size();
            while (n > 0 && s[n - 1] == ' ')
                --n;
            s.truncate(n);
            v = s;
        }
        const QString value = ExportValue(v, c.type, c.rule, c.dateRule);
        const QString problem = ValueProblem(value);
        if (!problem.isEmpty())
            problems << qMakePair(i, problem);
        // Converted only here, after the value was checked as Unicode text; the shortcut needs no
        // conversion because it accepts just ASCII.
        line.append(ToAnsi(value));
    }
}

} // namespace kivu
