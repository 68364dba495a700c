/*
 * Turns database rows into the text of a submission file's detail lines, and builds the file stems
 * and date codes that go with them. RulesOfTable gives the rules for a table; DetailLine and
 * DetailValues apply them to a row, sending each field through withoutPadding and then
 * ExportValue, where the column's own rule comes before its type. Decimal numbers are parsed into
 * a string of decimal digits and rounded there, so the rounding itself adds no binary
 * floating-point error. Nothing is kept between calls, so one TableRules can serve all rows of its
 * table.
 */
#include "console/logic/SubmissionFormat.h"

#include "core/Session.h"

#include <QLocale>
#include <QSqlField>

QString StripCode(const QString& text) {
    QString s = text;
    for (const QChar c : {QChar(' '), QChar('.'), QChar(','), QChar('-'), QChar('/'), QChar('\r'), QChar('\n'),
                          QChar('A'), QChar('F'), QChar('I')})
        s.remove(c, Qt::CaseSensitive);
    return s;
}

namespace {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent; digits has no leading or trailing zeros, empty is zero.
struct Decimal {
    bool negative = false;
    QString digits;
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }

    // Restores the invariant after digits change. Dropping a leading zero moves the point, so the
    // exponent falls with it: "00120" with exponent 2 becomes "12" with exponent 0, both 0.12.
    // Zero also loses its sign, so -0.001 rounded to two decimals prints 0.00 and not -0.00.
    void normalise() {
        int lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.remove(0, lead);
        exponent -= lead;
        while (!digits.isEmpty() && digits.back() == '0')
            digits.chop(1);
        if (digits.isEmpty()) {
            negative = false;
            exponent = 0;
        }
    }

    // Keeps the first `keep` digits, rounding half away from zero.
    void roundAt(int keep) {
        if (keep >= digits.size())
            return;
        // The value is below a tenth of the last kept place, so it rounds to zero: 0.0004 to two
        // places has exponent -3 and keep -1. Indexing digits with it would be out of range.
        if (keep < 0) {
            digits.clear();
            normalise();
            return;
        }
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                // Every kept digit was 9, or none was kept, so the carry opens a new leading
                // digit: 9.996 to two places goes "999" to "1000" with exponent 2, printed 10.00.
                // With keep 0, 0.005 becomes 0.01 the same way.
                digits.prepend('1');
                ++exponent;
            }
        }
        normalise();
    }

    void roundSignificant(int count) { roundAt(count); }
    // The exponent counts the digits before the point, so 12.345 (exponent 2) keeps 4 digits for
    // two places.
    void roundDecimals(int places) { roundAt(exponent + places); }

    // Plain notation with at least minDecimals places.
    QString fixed(int minDecimals) const {
        QString whole, fraction;
        if (exponent > 0) {
            // Trailing zeros are not stored, so 1200 is "12" with exponent 4 and needs two zeros
            // put back.
            whole = digits.left(exponent);
            if (whole.size() < exponent)
                whole += QString(exponent - whole.size(), '0');
            fraction = digits.mid(exponent);
        } else {
            whole = "0";
            fraction = QString(-exponent, '0') + digits;
        }
        if (fraction.size() < minDecimals)
            fraction += QString(minDecimals - fraction.size(), '0');
        QString s = (negative ? "-" : "") + whole;
        if (!fraction.isEmpty())
            s += "." + fraction;
        return s;
    }

    // Needs a non-zero value, as zero has no first digit; GeneralNumberText returns "0" before
    // coming here.
    QString scientific() const {
        QString s = negative ? "-" : "";
        s += digits.left(1);
        if (digits.size() > 1)
            s += "." + digits.mid(1);
        // The stored form is 0.d1d2..., the printed one d1.d2..., hence one less: 1e20 is held
        // with exponent 21.
        const int e = exponent - 1;
        s += e < 0 ? "e-" : "e+";
        s += QString::number(std::abs(e)).rightJustified(2, '0');
        return s;
    }
};

// Takes an optional sign, ASCII digits with at most one point, and an optional exponent. Anything
// left over, such as the comma in "1,234", makes it return false, and out must then not be used.
bool parseDecimal(const QString& text, Decimal& out) {
    const QString t = text.trimmed();
    int i = 0;
    out = Decimal{};
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        out.negative = t[i++] == '-';
    int wholeDigits = 0;
    bool seenDigit = false, seenPoint = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            out.digits += c;
            seenDigit = true;
            if (!seenPoint)
                ++wholeDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return false;
    int exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        bool ok = false;
        exponent = t.mid(i + 1).toInt(&ok);
        if (!ok)
            return false;
        i = int(t.size());
    }
    if (i != t.size())
        return false;
    // "12.50e1" gives digits "1250" and exponent 2 + 1 = 3, normalised to "125": the value 125.
    out.exponent = wholeDigits + exponent;
    out.normalise();
    return true;
}

} // namespace

QString GeneralNumberText(const QString& decimalText) {
    Decimal d;
    if (!parseDecimal(decimalText, d))
        return {};
    // Fifteen digits drop the noise of binary doubles: 0.30000000000000004 becomes 0.3.
    d.roundSignificant(15);
    if (d.isZero())
        return "0";
    // Plain up to 15 digits before the point or 15 zeros after it.
    if (d.exponent > 15 || d.exponent < -14)
        return d.scientific();
    // 123456789012345 (exponent 15) and 0.000000000000001 (exponent -14) still come here; 1e15 has
    // exponent 16 and is written 1e+15.
    return d.fixed(0);
}

QString TwoDecimalsText(const QString& decimalText) {
    Decimal d;
    // Text that is not a number counts as zero too, not only the empty text of a NULL.
    if (!parseDecimal(decimalText, d))
        return "0.00";
    d.roundDecimals(2);
    return d.fixed(2);
}

QString DecimalTextOf(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return QString::number(value.toFloat(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QString ReportDateText(const QDate& date) {
    return date.isValid() ? date.toString("yyyyMMdd") : DayZero().toString("yyyyMMdd");
}

QString ArchiveCode(const QDate& date) {
    // An invalid date gives empty text here, unlike ReportDateText with its zero date.
    return date.toString("ddMMyyyy");
}

QString SubmissionFileStem(const QString& kodeLjk, const QString& kodeForm, const QDate& perTgl) {
    return "01020101." + kodeLjk + "." + kodeForm + "." + ReportDateText(perTgl);
}

// Positions without an entry are General; if one were listed twice, the first entry would win.
ColumnRule TableRules::ruleAt(int position) const {
    for (const auto& [pos, rule] : special)
        if (pos == position)
            return rule;
    return ColumnRule::General;
}

TableRules RulesOfTable(const QString& table) {
    using R = ColumnRule;
    const QString t = table.toLower();
    if (t == "kivu_cr006")
        return {true, true, {{7, R::StripCode}, {14, R::TwoDecimals}}};
    if (t == "kivu_cr007")
        return {true, true, {{7, R::StripCode}}};
    if (t == "kivu_cr008")
        return {true, false, {{7, R::StripCode}}};
    if (t == "kivu_cr009")
        return {true, false, {{7, R::StripCode}, {12, R::TwoDecimals}}};
    if (t == "kivu_lq003" || t == "kivu_lq004" || t == "kivu_op001" || t == "kivu_op003")
        return {true, true, {}};
    if (t == "kivu_lq005")
        return {true, true, {{14, R::TwoDecimals}}};
    if (t == "kivu_lq006")
        return {true, true, {{14, R::TwoDecimals}}};
    if (t == "kivu_op002")
        return {true, false, {{5, R::StripCode}}};
    // The default has known false, which makes DetailValues return no values at all.
    return {};
}

namespace {
bool isNumberType(int id) {
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The column's type decides, not the value's: a Double column whose value arrives as the text
// "12.50" still gives 12.5.
QString generalText(const QVariant& value, QMetaType columnType) {
    if (value.isNull())
        return {};
    const int id = columnType.id();
    if (id == QMetaType::QDate) {
        const QDate d = value.toDate();
        return d.isValid() ? DateToText(d) : QString();
    }
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return {};
        // A time of exactly midnight is left out, so such a value looks like a plain date.
        return dt.time() == QTime(0, 0) ? DateToText(dt.date()) : DateToText(dt.date()) + dt.toString(" HH:mm:ss");
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const QString text = GeneralNumberText(DecimalTextOf(value));
        // Values such as infinity or NaN do not parse as decimals and keep Qt's own text.
        return text.isEmpty() ? value.toString() : text;
    }
    if (isNumberType(id))
        return value.toString();
    if (id == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}
} // namespace

// NULL depends on the path taken: 0.00 under TwoDecimals, the zero date for a DATE column under
// dateRule, otherwise empty text.
QString ExportValue(const QVariant& value, QMetaType columnType, ColumnRule rule, bool dateRule) {
    switch (rule) {
    case ColumnRule::StripCode:
        return StripCode(generalText(value, columnType));
    case ColumnRule::TwoDecimals:
        return TwoDecimalsText(DecimalTextOf(value));
    case ColumnRule::General:
        break;
    }
    // Only pure DATE columns take yyyyMMdd; date-time columns keep the general form even with
    // dateRule set.
    if (dateRule && columnType.id() == QMetaType::QDate)
        return ReportDateText(value.isNull() ? QDate() : value.toDate());
    return generalText(value, columnType);
}

namespace {
// The server's type code of CHAR columns (MYSQL_TYPE_STRING).
constexpr int kFixedCharType = 254;

// A server in PAD_CHAR_TO_FULL_LENGTH mode delivers CHAR values padded; the file carries them without.
QVariant withoutPadding(const QSqlField& field) {
    const QVariant v = field.value();
    // Only trailing blanks of CHAR text are cut; other column types, and values delivered as
    // bytes, pass unchanged.
    if (field.typeID() != kFixedCharType || v.isNull() || v.metaType().id() != QMetaType::QString)
        return v;
    QString s = v.toString();
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    s.truncate(n);
    return s;
}
} // namespace

QStringList DetailValues(const QSqlRecord& row, const TableRules& rules) {
    QStringList values;
    if (!rules.known)
        return values;
    values.reserve(row.count());
    for (int i = 0; i < row.count(); ++i) {
        const QSqlField f = row.field(i);
        // Record fields count from 0 but rule positions from 1, hence i + 1.
        values << ExportValue(withoutPadding(f), f.metaType(), rules.ruleAt(i + 1), rules.dateRule);
    }
    return values;
}

// An empty value still takes its place between the bars, so for a known table the fields stay
// aligned with the columns.
QString DetailLine(const QSqlRecord& row, const TableRules& rules) {
    return DetailValues(row, rules).join('|');
}
