/*
 * Turns database rows into the pipe-separated detail lines of the submission files, and builds the
 * file and archive names. RulesOfTable picks the rules by table name; DetailValues then passes
 * each column of a row, freed of CHAR padding, through ExportValue with the rule of that column.
 * DetailLine only joins those values, so checking the list from DetailValues checks exactly what
 * is written. StripCode and StripCodeSql draw on the same StrippedByte test, one for text in
 * memory and one for SQL expressions.
 */
#include "submission/SubmissionFormat.h"

#include "core/Session.h"

#include <QSqlField>

namespace kivu {

namespace {
QList<QChar> strippedCharacters() {
    QList<QChar> list;
    for (int c = 1; c < 128; ++c)
        if (StrippedByte(char(c)))
            list << QChar(c);
    return list;
}
const QList<QChar> kStripped = strippedCharacters();
} // namespace

// Characters from 128 up are kept without asking StrippedByte, because narrowing them to a byte
// would confuse them with others: U+0141 would be tested as 0x41, the letter A.
QString StripCode(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 128 || !StrippedByte(char(c.unicode())))
            s += c;
    return s;
}

// Wraps the expression in one REPLACE per character, the first innermost: for a and b,
// REPLACE(REPLACE(x, 'a', ''), 'b', ''). The expression is inserted as it stands, so it must
// already be valid SQL.
QString StripCodeSql(const QString& expression) {
    QString sql = expression;
    for (const QChar c : kStripped) {
        // CR and LF by their codes: a backslash escape means nothing under NO_BACKSLASH_ESCAPES.
        const QString literal = c == '\r'   ? "CHAR(13 USING utf8mb4)"
                                : c == '\n' ? "CHAR(10 USING utf8mb4)"
                                            : "'" + QString(c) + "'";
        sql = "REPLACE(" + sql + ", " + literal + ", '')";
    }
    return sql;
}

// An invalid date becomes day zero instead of an empty text, so the result is filled in either
// case.
QString ReportDateText(const QDate& date) {
    return date.isValid() ? date.toString("yyyyMMdd") : DayZero().toString("yyyyMMdd");
}

// Day first, unlike ReportDateText: 7 March 2025 gives 07032025 here and 20250307 there. Sorting
// these codes as text therefore does not sort them by date. An invalid date gives an empty code.
QString ArchiveCode(const QDate& date) {
    return date.toString("ddMMyyyy");
}

QString SubmissionFileStem(const QString& kodeLjk, const QString& kodeForm, const QDate& periodEnd) {
    return "01020101." + kodeLjk + "." + kodeForm + "." + ReportDateText(periodEnd);
}

// The first entry matching in any letter case wins; a column without an entry follows the General
// rule.
ColumnRule TableRules::ruleOf(const QString& column) const {
    for (const auto& [name, rule] : special)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return rule;
    return ColumnRule::General;
}

// The second flag is the date rule. Where it is false, date columns take the general date text,
// and a null date stays empty instead of becoming day zero.
TableRules RulesOfTable(const QString& table) {
    using R = ColumnRule;
    const QString t = table.toLower();
    if (t == "kivu_cr006")
        return {true, true, {{"no_rekening", R::StripCode}, {"suku_bunga_persentase", R::TwoDecimals}}};
    if (t == "kivu_cr007")
        return {true, true, {{"no_rekening", R::StripCode}}};
    if (t == "kivu_cr008")
        return {true, false, {{"no_rekening", R::StripCode}}};
    if (t == "kivu_cr009")
        return {true, false, {{"no_rekening", R::StripCode}, {"suku_bunga_persentase", R::TwoDecimals}}};
    if (t == "kivu_lq003" || t == "kivu_lq004" || t == "kivu_op001" || t == "kivu_op003")
        return {true, true, {}};
    if (t == "kivu_lq005")
        return {true, true, {{"cash_ratio", R::TwoDecimals}}};
    if (t == "kivu_lq006")
        return {true, true, {{"ldr", R::TwoDecimals}}};
    if (t == "kivu_op002")
        return {true, false, {{"no_rekening_bank", R::StripCode}}};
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

// The column's type chooses the form, not the type of the value. Null and invalid dates give an
// empty text.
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
        // A time of exactly midnight is dropped and the date stands alone; 14:05:09 is appended
        // after a space.
        return dt.time() == QTime(0, 0) ? DateToText(dt.date()) : DateToText(dt.date()) + dt.toString(" HH:mm:ss");
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const QString text = GeneralNumberText(DecimalTextOf(value));
        return text.isEmpty() ? value.toString() : text;
    }
    if (isNumberType(id))
        return value.toString();
    if (id == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}
} // namespace

// A column rule takes precedence over the date rule, which reaches only General columns of pure
// date type; date-times keep their general text.
QString ExportValue(const QVariant& value, QMetaType columnType, ColumnRule rule, bool dateRule) {
    switch (rule) {
    case ColumnRule::StripCode:
        return StripCode(generalText(value, columnType));
    case ColumnRule::TwoDecimals:
        return TwoDecimalsText(DecimalTextOf(value));
    case ColumnRule::General:
        break;
    }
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
    // BINARY columns share this type code but arrive as byte arrays, so the test for QString
    // leaves their bytes alone.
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

// One value per column, in the order of the query, so the SELECT fixes the file's layout. A table
// without known rules gives an empty list, and DetailLine then an empty line.
QStringList DetailValues(const QSqlRecord& row, const TableRules& rules) {
    QStringList values;
    if (!rules.known)
        return values;
    values.reserve(row.count());
    for (int i = 0; i < row.count(); ++i) {
        const QSqlField f = row.field(i);
        values << ExportValue(withoutPadding(f), f.metaType(), rules.ruleOf(row.fieldName(i)), rules.dateRule);
    }
    return values;
}

// Values are joined without escaping, so a "|" inside one would shift the columns after it;
// ValueProblem reports such values.
QString DetailLine(const QSqlRecord& row, const TableRules& rules) {
    return DetailValues(row, rules).join('|');
}

} // namespace kivu
