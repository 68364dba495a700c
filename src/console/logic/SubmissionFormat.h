#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Removes blank . , - / CR LF and the upper-case letters A F I (lower case stays).
QString StripCode(const QString& text);

// General text form of a number given as decimal text ("12.50", "-1e20", "0.30000000000000004"):
// at most 15 significant digits, no trailing zeros, exponent only beyond 15 digits. Empty for non-numbers.
QString GeneralNumberText(const QString& decimalText);
// "#0.00": rounded half away from zero to two decimals; empty text (NULL) gives 0.00.
QString TwoDecimalsText(const QString& decimalText);
// The decimal text of a numeric value: exact for text (DECIMAL read at high precision), shortest for doubles.
QString DecimalTextOf(const QVariant& value);

// yyyyMMdd; NULL or an invalid date gives the zero date 18991230.
QString ReportDateText(const QDate& date);
// Archive code of a report date: ddMMyyyy.
QString ArchiveCode(const QDate& date);
// "01020101.{kodeLjk}.{kodeForm}.{yyyyMMdd}" without extension.
QString SubmissionFileStem(const QString& kodeLjk, const QString& kodeForm, const QDate& perTgl);

// How the columns of one report table are written.
enum class ColumnRule { General, StripCode, TwoDecimals };
struct TableRules {
    bool known = false;                    // one of the eleven report tables; unknown tables give empty lines
    bool dateRule = false;                 // DATE columns as yyyyMMdd
    QList<QPair<int, ColumnRule>> special; // 1-based column positions

    ColumnRule ruleAt(int position) const;
};
TableRules RulesOfTable(const QString& table);

// One value by its column type and rule.
QString ExportValue(const QVariant& value, QMetaType columnType, ColumnRule rule, bool dateRule);
// The values of one row's detail line, in column order (none for a table outside the eleven).
QStringList DetailValues(const QSqlRecord& row, const TableRules& rules);
// The detail line of one row: its values joined with "|".
QString DetailLine(const QSqlRecord& row, const TableRules& rules);
