#include "forms/logic/SetImport.h"

#include "db/Tdm_bpr1.h"

#include <QSqlField>
#include <QStringList>

namespace kivu {

namespace FormSql {

namespace {

// The server's type codes (MYSQL_TYPE_…) whose values reach a number column unchanged as doubles.
bool exactAsDouble(int typeId) {
    switch (typeId) {
    case 0:   // DECIMAL
    case 1:   // TINY
    case 2:   // SHORT
    case 3:   // LONG
    case 5:   // DOUBLE
    case 8:   // LONGLONG
    case 9:   // INT24
    case 13:  // YEAR
    case 246: // NEWDECIMAL
        return true;
    default: // FLOAT travels as a shorter text than its value; dates, texts and the rest convert otherwise
        return false;
    }
}

bool isInteger(int typeId) {
    return typeId == 1 || typeId == 2 || typeId == 3 || typeId == 8 || typeId == 9 || typeId == 13;
}

const QString kDayZero = "DATE '1899-12-30'";

// The view column's value as ImportValue makes it for the target; empty when SQL cannot give the same.
QString valueOf(const QSqlField* view, ColumnType target) {
    if (!view) {
        switch (target) {
        case ColumnType::Number:
            return "0e0";
        case ColumnType::Date:
            return kDayZero;
        case ColumnType::Text:
            return "''";
        }
    }
    const QString v = "`v`." + Tdm_bpr1::Ident(view->name());
    const int typeId = view->typeID();
    const int meta = view->metaType().id();
    switch (target) {
    case ColumnType::Number:
        return exactAsDouble(typeId) ? "COALESCE(" + v + " + 0e0, 0e0)" : QString();
    case ColumnType::Date:
        // Day zero where the driver gives no valid date: NULL, a zero date or a zero part.
        return meta == QMetaType::QDate ? "IF(YEAR(" + v + ") > 0 AND MONTH(" + v + ") > 0 AND DAYOFMONTH(" + v +
                                              ") > 0, " + v + ", " + kDayZero + ")"
                                        : QString();
    case ColumnType::Text:
        if (meta == QMetaType::QString)
            return "COALESCE(" + v + ", '')";
        if (isInteger(typeId))
            return "COALESCE(CAST(" + v + " AS CHAR), '')";
        if (meta == QMetaType::Double)
            // A whole number (a quality class) has the same digits as its general text form; any other value
            // makes the server refuse the statement (a correlated subquery of two rows), and the rows go one by one.
            return "CASE WHEN " + v + " IS NULL THEN '' WHEN " + v + " = FLOOR(" + v + ") AND ABS(" + v +
                   ") < 1e15 THEN CAST(CAST(" + v +
                   " AS DECIMAL(15,0)) AS CHAR) ELSE CAST((SELECT 1 FROM (SELECT 1 "
                   "AS `n` UNION ALL SELECT 2) AS `kivu_two` WHERE " +
                   v + " IS NOT NULL) AS CHAR) END";
        return {};
    }
    return {};
}

} // namespace

QString ImportUpsertSelect(const FormDescriptor& d, const QSqlRecord& viewColumns) {
    QStringList names, values, updates;
    for (const ReportColumn& c : d.columns) {
        const QString name = Tdm_bpr1::Ident(c.name);
        names << name;
        updates << name + " = VALUES(" + name + ")";
        if (c.name == "flag_detail") {
            values << "'D'";
            continue;
        }
        // As ImportRow: the last mapping of the column counts; a view column the view lacks is NULL.
        QString viewColumn;
        for (const ImportMapping& m : d.importMap)
            if (m.tableColumn == c.name)
                viewColumn = m.viewColumn;
        const int at = viewColumn.isEmpty() ? -1 : viewColumns.indexOf(viewColumn);
        const QSqlField field = at >= 0 ? viewColumns.field(at) : QSqlField();
        const QString value = valueOf(at >= 0 ? &field : nullptr, c.type);
        if (value.isEmpty())
            return {};
        values << value;
    }
    return "INSERT INTO " + Tdm_bpr1::Table(d.table) + " (" + names.join(", ") + ") SELECT " + values.join(", ") +
           " FROM " + Tdm_bpr1::Table(d.importView) + " AS `v` ON DUPLICATE KEY UPDATE " + updates.join(", ");
}

} // namespace FormSql

} // namespace kivu
