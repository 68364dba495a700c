#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kivu {

// A replaceable condition: a whole clause beginning with WHERE (or nothing) and its bound values.
struct SqlCondition {
    QString text;
    QVariantList values;
    bool isEmpty() const { return text.isEmpty(); }
};

// Every statement of the report forms, built from a descriptor. Identifiers are checked and
// back-quoted (Tdm_bpr1::Ident/Table); values are always left to bound parameters.
namespace FormSql {

QString ColumnList(const FormDescriptor& d);
// The main query and the totals query name the table without the schema (the connection's current one).
QString MainQuery(const FormDescriptor& d, const SqlCondition& where);
QString TotalsQuery(const FormDescriptor& d, const SqlCondition& where);
// The office filter's condition for an office (sandi_cabang "000" is the consolidated entry).
SqlCondition OfficeCondition(const FormDescriptor& d, const QString& sandiCabang);
QString OfficeQuery();

QString KeyCondition(const FormDescriptor& d); // WHERE `k1` = ? AND ...
QString SelectRow(const FormDescriptor& d);    // the entry dialog's row, by key
// INSERT … ON DUPLICATE KEY UPDATE; values: UpsertValues(row).
QString Upsert(const FormDescriptor& d);
QVariantList UpsertValues(const QVariantList& row);
// UPDATE … SET every column WHERE key; values: row then the old key.
QString Update(const FormDescriptor& d);
QString Delete(const FormDescriptor& d);
QString Truncate(const FormDescriptor& d);
// Empties the table inside a transaction (TRUNCATE would commit).
QString EmptyTable(const FormDescriptor& d);
// The search column's text as the grid shows it (a date as dd/MM/yyyy): the one place a search compares it.
QString SearchShown(const FormDescriptor& d);
// Rows whose search column, as the grid shows it, begins with the text, ignoring case (a condition without WHERE).
SqlCondition SearchPrefix(const FormDescriptor& d, const QString& text);
// The search column of a row whose column (with "-" removed when the form says so) equals the text.
QString SearchFallback(const FormDescriptor& d);
// Whether the submission file writes the column through StripCode (the account numbers).
bool WrittenStripped(const FormDescriptor& d, const QString& column);
// The column equals the bound value as the file writes both (StripCode of each where it applies), else plainly.
QString WrittenEqual(const FormDescriptor& d, const QString& column);
// Rows whose no_rekening is the bound account as written.
QString AccountCount(const FormDescriptor& d);
// Rows whose key equals the bound key (as the table's unique key compares it).
QString KeyCount(const FormDescriptor& d);
// The key of a row whose key equals the bound key as written; values: the key, then (besidesOldKey) the key
// of the row being edited, which is left out.
QString WrittenKeyRow(const FormDescriptor& d, bool besidesOldKey);

QString SetPeriodVariables(); // values: the two dates
QString ImportSelect(const FormDescriptor& d);
// A view value as the table column takes it: NULL becomes the zero date, 0 or an empty text.
QVariant ImportValue(const QVariant& value, ColumnType target);
// The table row (table order, flag_detail "D") from one view row.
QVariantList ImportRow(const FormDescriptor& d, const QSqlRecord& view);

// Reference tables.
QString RefQuery(const QString& table, const QString& descriptionColumn, const SqlCondition& where);
SqlCondition RefSearch(const QString& descriptionColumn, const QString& text);
QString RefCodeCount(const QString& table); // selectable codes equal to ?

// "%text%", always bound: a "%" or "_" the user types stays a wildcard of the search.
QString LikeContains(const QString& text);

// Log and error lines from a row.
QString PieceText(const QList<TextPiece>& pieces, const QSqlRecord& row);
QString FormatValue(const QVariant& value, TextFormat format);

// "#,#0.00" rounded half away from zero, and "#,#0".
QString FormatAmount(double value);
// "#,#0.00", or every decimal of a value that has more than two: a figure the clerk typed, shown as stored.
QString FormatExactAmount(double value);
QString FormatCount(qlonglong value);

} // namespace FormSql

} // namespace kivu
