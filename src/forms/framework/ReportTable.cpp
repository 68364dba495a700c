/*
 * Carries out the statements that FormSql builds from one form's descriptor, all through the
 * shared dm_bpr1(). Single writes go through ExecSqlWithReason, which turns a failure into false
 * and a reason, while reads go through Query. An import takes two calls: ReadImportView brings the
 * rows into memory, then ImportRows empties the table and writes them. The descriptor is held by
 * reference and must outlive the ReportTable.
 */
#include "forms/framework/ReportTable.h"

#include "forms/framework/FormStatements.h"

#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

// `reason` is written only on failure and may be null, so its text counts only when the result is
// false.
bool ExecSqlWithReason(const QString& sql, const QVariantList& values, QString* reason) {
    if (dm_bpr1().ExecSql(sql, values))
        return true;
    if (reason)
        *reason = dm_bpr1().LastExecError();
    return false;
}

bool ReportTable::Upsert(const QVariantList& row, QString* reason) const {
    return ExecSqlWithReason(FormSql::Upsert(d_), FormSql::UpsertValues(row), reason);
}

bool ReportTable::Update(const QVariantList& row, const QVariantList& oldKey, QString* reason) const {
    // Bound by position: the new row's values first, then the old key that finds the row.
    return ExecSqlWithReason(FormSql::Update(d_), row + oldKey, reason);
}

bool ReportTable::Delete(const QVariantList& key, QString* reason) const {
    return ExecSqlWithReason(FormSql::Delete(d_), key, reason);
}

QSqlRecord ReportTable::ReadRow(const QVariantList& key) const {
    QSqlQuery q = dm_bpr1().Query(FormSql::SelectRow(d_), key);
    return q.next() ? q.record() : QSqlRecord();
}

QVariantList ReportTable::KeyOf(const QSqlRecord& row) const {
    QVariantList key;
    for (const QString& k : d_.keyColumns)
        key << row.value(k);
    return key;
}

QList<QSqlRecord> ReportTable::ReadImportView(const QDate& periodStart, const QDate& periodEnd) const {
    // Has to come before the select, which is given no dates of its own and relies on these
    // variables.
    dm_bpr1().Query(FormSql::SetPeriodVariables(), {periodStart, periodEnd});
    QSqlQuery q = dm_bpr1().Query(FormSql::ImportSelect(d_));
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

QStringList ReportTable::ImportRows(const QList<QSqlRecord>& viewRows,
                                    const std::function<void(const QString&)>& step) const {
    QStringList errors;
    dm_bpr1().ExecSql(FormSql::Truncate(d_));
    const QString sql = FormSql::Upsert(d_);
    for (const QSqlRecord& view : viewRows) {
        const QString line =
            d_.importError.literal + FormSql::FormatValue(view.value(d_.importError.column), d_.importError.format);
        QString error;
        try {
            QString reason;
            // A refused row is told too, so that "Selesai" never hides a row the table did not take.
            if (!ExecSqlWithReason(sql, FormSql::UpsertValues(FormSql::ImportRow(d_, view)), &reason))
                error = line + " (" + reason + ")";
        } catch (const KivuError&) {
            // An exception, from converting the row or from the statement, gives the line without
            // a reason; the loop goes on, so one bad row does not stop the import.
            error = line;
        }
        if (!error.isEmpty())
            errors << error;
        if (step)
            step(error);
    }
    return errors;
}
