#pragma once

#include "core/DecimalText.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace kivu {

// Removes blank . , - / CR LF and the upper-case letters A F I (lower case stays).
QString StripCode(const QString& text);
// Whether StripCode removes this byte (all the characters it removes are ASCII, so bytes of UTF-8 text tell).
inline bool StrippedByte(char c) {
    switch (c) {
    case ' ':
    case '.':
    case ',':
    case '-':
    case '/':
    case '\r':
    case '\n':
    case 'A':
    case 'F':
    case 'I':
        return true;
    default:
        return false;
    }
}
// The SQL expression of StripCode over an expression (REPLACE is case-sensitive, as StripCode is).
QString StripCodeSql(const QString& expression);

// yyyyMMdd; NULL or an invalid date gives the zero date 18991230.
QString ReportDateText(const QDate& date);
// Archive code of a report date: ddMMyyyy.
QString ArchiveCode(const QDate& date);
// "01020101.{kodeLjk}.{kodeForm}.{yyyyMMdd}" without extension.
QString SubmissionFileStem(const QString& kodeLjk, const QString& kodeForm, const QDate& periodEnd);

// How the columns of one report table are written.
enum class ColumnRule { General, StripCode, TwoDecimals };
struct TableRules {
    bool known = false;                        // one of the eleven report tables; unknown tables give empty lines
    bool dateRule = false;                     // DATE columns as yyyyMMdd
    QList<QPair<QString, ColumnRule>> special; // by column name: a column added to the table moves no rule

    // The rule of a column by its name (any case, as the server compares names); General for the others.
    ColumnRule ruleOf(const QString& column) const;
};
TableRules RulesOfTable(const QString& table);

// One value by its column type and rule.
QString ExportValue(const QVariant& value, QMetaType columnType, ColumnRule rule, bool dateRule);
// The values of one row's detail line, in column order (none for a table outside the eleven).
QStringList DetailValues(const QSqlRecord& row, const TableRules& rules);
// The detail line of one row: its values joined with "|".
QString DetailLine(const QSqlRecord& row, const TableRules& rules);

} // namespace kivu
