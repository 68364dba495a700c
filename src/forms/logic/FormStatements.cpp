/*
 * Builds the SQL text of the report forms from a FormDescriptor and turns values into row data or
 * display text; it runs no statement itself. Each "?" stands where the caller binds a value, so
 * the order in which a statement names its columns is also the order its values must come in. For
 * an import, a row read through ImportSelect goes through ImportRow, which converts each column
 * with ImportValue, and then through UpsertValues into the placeholders of Upsert. SearchShown and
 * WrittenEqual are the shared pieces that keep the searches and the key checks comparing in one
 * way.
 */
#include "forms/logic/FormStatements.h"

#include "core/DecimalText.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "submission/SubmissionFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaType>

namespace kivu {

namespace FormSql {

namespace {
QString ident(const QString& name) {
    return Tdm_bpr1::Ident(name);
}

// The suffix follows each quoted name, so columns a and b with " = ?" and ", " give "`a` = ?, `b`
// = ?". An empty list gives an empty text.
QString joined(const QStringList& names, const QString& suffix, const QString& separator) {
    QStringList parts;
    for (const QString& n : names)
        parts << ident(n) + suffix;
    return parts.join(separator);
}
} // namespace

QString ColumnList(const FormDescriptor& d) {
    return joined(d.columnNames(), "", ", ");
}

QString MainQuery(const FormDescriptor& d, const SqlCondition& where) {
    QString sql = "SELECT " + ColumnList(d) + " FROM " + ident(d.table);
    if (!where.isEmpty())
        sql += " " + where.text;
    return sql;
}

QString TotalsQuery(const FormDescriptor& d, const SqlCondition& where) {
    // Over no rows jml is 0 but bd is NULL, as SUM has nothing to add.
    QString sql = "SELECT COUNT(*) AS jml, SUM(" + ident(d.totalColumn) + ") AS bd FROM " + ident(d.table);
    if (!where.isEmpty())
        sql += " " + where.text;
    return sql;
}

// The tests and the bound values grow together: a balance column "saldo" with office "001" gives
// "WHERE `saldo` > 0 AND `sandi_kantor` = ?" and the single value "001". The balance test compares
// with a literal and binds nothing.
SqlCondition OfficeCondition(const FormDescriptor& d, const QString& sandiCabang) {
    QStringList tests;
    SqlCondition c;
    if (!d.balanceColumn.isEmpty())
        tests << ident(d.balanceColumn) + " > 0";
    if (sandiCabang != "000") {
        tests << "`sandi_kantor` = ?";
        c.values << sandiCabang;
    }
    // With no test the text stays empty, and isEmpty() then tells MainQuery and TotalsQuery to add
    // no clause.
    if (!tests.isEmpty())
        c.text = "WHERE " + tests.join(" AND ");
    return c;
}

// The ORDER BY sorts the whole union, and '*' sorts ahead of digits and letters, which puts the
// consolidated entry first. Its '000' is the value for which OfficeCondition adds no office test.
QString OfficeQuery() {
    return "SELECT '000' AS sandi_cabang, '*' AS kode_kantor, CONCAT('000 - ','Konsolidasi') AS nama_kantor, "
           "'' AS nama_database\n"
           "UNION ALL\n"
           "SELECT sandi_cabang, kode_kantor, CONCAT(sandi_cabang,' - ',nama_kantor) AS nama_kantor, nama_database\n"
           "FROM app_kode_kantor\n"
           "WHERE kode_kantor=kode_cabang\n"
           "ORDER BY kode_kantor";
}

QString KeyCondition(const FormDescriptor& d) {
    return "WHERE " + joined(d.keyColumns, " = ?", " AND ");
}

QString SelectRow(const FormDescriptor& d) {
    return "SELECT " + ColumnList(d) + " FROM " + Tdm_bpr1::Table(d.table) + " " + KeyCondition(d);
}

// Every column is marked twice, once for the insert and once for the update: 3 columns need 6
// bound values, which UpsertValues supplies from one row in the order of d.columns.
QString Upsert(const FormDescriptor& d) {
    QStringList marks;
    for (int i = 0; i < d.columns.size(); ++i)
        marks << "?";
    return "INSERT INTO " + Tdm_bpr1::Table(d.table) + " (" + ColumnList(d) + ") VALUES (" + marks.join(", ") +
           ") ON DUPLICATE KEY UPDATE " + joined(d.columnNames(), " = ?", ", ");
}

QVariantList UpsertValues(const QVariantList& row) {
    return row + row;
}

// The key columns are among those set, so a row can change its key: the new key comes with the
// row's values, the old one is bound last to find the row.
QString Update(const FormDescriptor& d) {
    return "UPDATE " + Tdm_bpr1::Table(d.table) + " SET " + joined(d.columnNames(), " = ?", ", ") + " " +
           KeyCondition(d);
}

QString Delete(const FormDescriptor& d) {
    return "DELETE FROM " + Tdm_bpr1::Table(d.table) + " " + KeyCondition(d);
}

QString Truncate(const FormDescriptor& d) {
    return "TRUNCATE TABLE " + Tdm_bpr1::Table(d.table);
}

QString EmptyTable(const FormDescriptor& d) {
    return "DELETE FROM " + Tdm_bpr1::Table(d.table);
}

QString SearchShown(const FormDescriptor& d) {
    const QString col = ident(d.searchColumn);
    // Null when the search column is not among the table's columns; the grid's format alone then
    // decides whether it is a date.
    const ReportColumn* c = d.column(d.searchColumn);
    bool date = c && c->type == ColumnType::Date;
    for (const GridColumn& g : d.grid)
        if (g.field == d.searchColumn && g.format == CellFormat::Date)
            date = true;
    return date ? "DATE_FORMAT(" + col + ", '%d/%m/%Y')" : col;
}

SqlCondition SearchPrefix(const FormDescriptor& d, const QString& text) {
    // Folded to lower case on both sides and compared byte for byte, whatever the column's collation; "%" and "_"
    // typed by the clerk are plain characters here.
    QString pattern = text.toLower();
    // "!" is doubled first, because the next two replacements insert "!" themselves and those must
    // stay single. "5%_a!" becomes "5!%!_a!!".
    pattern.replace('!', "!!").replace('%', "!%").replace('_', "!_");
    // COALESCE lets a NULL column count as empty text, so an empty search, whose pattern is just
    // "%", keeps those rows too. The conversion to utf8mb4 is needed for the utf8mb4_bin collation
    // to apply.
    return {"LOWER(CONVERT(COALESCE(" + SearchShown(d) + ", '') USING utf8mb4)) COLLATE utf8mb4_bin LIKE ? ESCAPE '!'",
            {pattern + "%"}};
}

QString SearchFallback(const FormDescriptor& d) {
    const QString col = ident(d.searchColumn);
    // An account is found by its number as the file writes it, however either side is punctuated: in every form
    // whose file strips the column, as Tambah compares it.
    if (d.searchStripsDash || WrittenStripped(d, d.searchColumn))
        return "SELECT " + col + " FROM " + ident(d.table) + " WHERE " + StripCodeSql(col) + " = " + StripCodeSql("?") +
               " LIMIT 1";
    return "SELECT " + col + " FROM " + ident(d.table) + " WHERE " + col + " = ? LIMIT 1";
}

bool WrittenStripped(const FormDescriptor& d, const QString& column) {
    // A name that is not a column of the form is never stripped, whatever the table's rules say.
    return d.column(column) && RulesOfTable(d.table).ruleOf(column) == ColumnRule::StripCode;
}

QString WrittenEqual(const FormDescriptor& d, const QString& column) {
    const QString col = ident(column);
    if (!WrittenStripped(d, column))
        return col + " = ?";
    // Both sides are compared as bytes, so the column's collation cannot make two different
    // written codes equal. Columns that are not stripped are left to their collation above.
    return "CAST(" + StripCodeSql(col) + " AS BINARY) = CAST(" + StripCodeSql("?") + " AS BINARY)";
}

QString AccountCount(const FormDescriptor& d) {
    return "SELECT COUNT(*) FROM " + Tdm_bpr1::Table(d.table) + " WHERE " + WrittenEqual(d, "no_rekening");
}

QString KeyCount(const FormDescriptor& d) {
    return "SELECT COUNT(*) FROM " + Tdm_bpr1::Table(d.table) + " " + KeyCondition(d);
}

// Binds the key in keyColumns order; with besidesOldKey the old key follows in the same order, so
// a key of two columns needs four values.
QString WrittenKeyRow(const FormDescriptor& d, bool besidesOldKey) {
    QStringList tests;
    for (const QString& k : d.keyColumns)
        tests << WrittenEqual(d, k);
    QString sql = "SELECT " + joined(d.keyColumns, "", ", ") + " FROM " + Tdm_bpr1::Table(d.table) + " WHERE " +
                  tests.join(" AND ");
    // The parentheses make NOT cover the old key as a whole: a row that shares only one part of it
    // is still found.
    if (besidesOldKey)
        sql += " AND NOT (" + joined(d.keyColumns, " = ?", " AND ") + ")";
    return sql + " LIMIT 1";
}

// Variables set with "@" belong to the connection, so this must run before ImportSelect and on the
// same connection.
QString SetPeriodVariables() {
    return "SET @pv_tgl_awal = ?, @pv_tgl_akhir = ?";
}

QString ImportSelect(const FormDescriptor& d) {
    return "SELECT * FROM " + Tdm_bpr1::Table(d.importView);
}

QVariant ImportValue(const QVariant& value, ColumnType target) {
    switch (target) {
    case ColumnType::Number:
        return value.isNull() ? 0.0 : value.toDouble();
    case ColumnType::Date:
        if (value.isNull())
            return DayZero();
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // Whatever does not convert to a valid date becomes the zero date, the same as NULL.
        return value.toDate().isValid() ? value.toDate() : DayZero();
    case ColumnType::Text:
        break;
    }
    // An empty text, not a null one: the driver would bind a null text as NULL.
    if (value.isNull())
        return QString("");
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 is written as "0.3".
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Gives exactly one value per entry of d.columns, in that order, which is what the placeholders of
// Upsert count on.
QVariantList ImportRow(const FormDescriptor& d, const QSqlRecord& view) {
    QVariantList row;
    for (const ReportColumn& c : d.columns) {
        if (c.name == "flag_detail") {
            row << QString("D");
            continue;
        }
        // Stays invalid when no mapping names the column or the view lacks the mapped one;
        // ImportValue treats that as NULL and gives the default for the type. If several mappings
        // name the column, the last one wins.
        QVariant v;
        for (const ImportMapping& m : d.importMap)
            if (m.tableColumn == c.name)
                v = view.value(m.viewColumn);
        row << ImportValue(v, c.type);
    }
    return row;
}

QString RefQuery(const QString& table, const QString& descriptionColumn, const SqlCondition& where) {
    QStringList parts;
    // Schema and table are quoted apart: "a.b" must become `a`.`b`, as `a.b` would be a single
    // name with a dot in it.
    for (const QString& p : table.split('.'))
        parts << ident(p);
    // The description column differs between lists, so it is renamed to keterangan and readers
    // need only one name.
    return "SELECT `id`, `sandi` AS `sandi`, " + ident(descriptionColumn) + " AS `keterangan`, `selectable`\nFROM " +
           parts.join('.') + "\n" + where.text + "\nORDER BY `id`";
}

// Blank text gives an empty condition, so RefQuery lists every row. Otherwise the same pattern is
// bound twice, once for the code and once for the description.
SqlCondition RefSearch(const QString& descriptionColumn, const QString& text) {
    if (IsBlank(text))
        return {};
    const QString pattern = LikeContains(text.trimmed());
    return {"WHERE `sandi` LIKE ? OR " + ident(descriptionColumn) + " LIKE ?", {pattern, pattern}};
}

QString RefCodeCount(const QString& table) {
    return "SELECT COUNT(*) FROM " + Tdm_bpr1::Table(table) + " WHERE `selectable` = 1 AND `sandi` = ?";
}

QString LikeContains(const QString& text) {
    return "%" + text + "%";
}

QString FormatValue(const QVariant& value, TextFormat format) {
    if (value.isNull())
        return {};
    QDate date;
    // Only the date formats need the date; a date with a time loses its time part here.
    if (format != TextFormat::Plain)
        date = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    switch (format) {
    case TextFormat::DateTextId:
        return DateTextId(date);
    case TextFormat::ShortDate:
        return DateToText(date);
    case TextFormat::Plain:
        break;
    }
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    // A plain date is written like ShortDate rather than in QVariant's own ISO form.
    if (value.metaType().id() == QMetaType::QDate)
        return DateToText(value.toDate());
    return value.toString();
}

QString PieceText(const QList<TextPiece>& pieces, const QSqlRecord& row) {
    QString text;
    for (const TextPiece& p : pieces) {
        text += p.literal;
        if (!p.column.isEmpty())
            text += FormatValue(row.value(p.column), p.format);
    }
    return text;
}

namespace {
// Expects a text with a decimal point and puts commas into the whole part. "-1234567.80" loses its
// sign, gets commas at 4 and then at 1, and returns as "-1,234,567.80".
QString grouped(QString text) {
    // The sign is set aside so that it is not counted as a digit: "-123456.00" would otherwise
    // become "-,123,456.00".
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf('.');
    // Going from right to left keeps the positions still to come unshifted, and stopping above 0
    // avoids a leading comma.
    for (qsizetype i = point - 3; i > 0; i -= 3)
        text.insert(i, ',');
    return negative ? "-" + text : text;
}
} // namespace

QString FormatAmount(double value) {
    // Rounded on the number's shortest decimal text: 2.675 is stored as 2.67499999… yet shows 2.68.
    return grouped(TwoDecimalsText(DecimalTextOf(QVariant(value))));
}

QString FormatExactAmount(double value) {
    return grouped(AtLeastTwoDecimalsText(DecimalTextOf(QVariant(value))));
}

QString FormatCount(qlonglong value) {
    // The locale is fixed so that 1234567 reads "1,234,567" whatever the machine's regional
    // settings.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

} // namespace FormSql

} // namespace kivu
