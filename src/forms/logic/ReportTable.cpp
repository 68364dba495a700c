#include "forms/logic/ReportTable.h"

#include "forms/logic/FormStatements.h"

#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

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

QVariantList ReportTable::KeyOf(const QVariantList& row) const {
    QVariantList key;
    for (const QString& k : d_.keyColumns)
        key << row.value(d_.columnIndex(k));
    return key;
}
