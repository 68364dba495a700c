/*
 * Binds the values of a report row to the statements FormSql builds and runs them. Upsert, Update
 * and Delete differ only in the statement, the order of its values and the two keys they hand to
 * write, which does the reading, the writing and the history in one transaction. Errors inside
 * that transaction travel as DbError and become false plus a reason at its edge.
 */
#include "forms/logic/ReportTable.h"

#include "forms/logic/FormStatements.h"

#include "db/ChangeHistory.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QSqlQuery>

namespace kivu {

bool ExecSqlWithReason(const QString& sql, const QVariantList& values, QString* reason) {
    if (dm_bpr1().ExecSql(sql, values))
        return true;
    if (reason)
        *reason = dm_bpr1().LastExecError();
    return false;
}

bool ReportTable::Upsert(const QVariantList& row, QString* reason) const {
    const QVariantList key = KeyOf(row);
    return write(ChangeHistory::kTambah, FormSql::Upsert(d_), FormSql::UpsertValues(row), key, key, reason);
}

// The new values bind first and the old key last, so row must hold one value for each column in
// table order.
bool ReportTable::Update(const QVariantList& row, const QVariantList& oldKey, QString* reason) const {
    return write(ChangeHistory::kEdit, FormSql::Update(d_), row + oldKey, oldKey, KeyOf(row), reason);
}

bool ReportTable::Delete(const QVariantList& key, QString* reason) const {
    return write(ChangeHistory::kDelete, FormSql::Delete(d_), key, key, {}, reason);
}

bool ReportTable::write(const char* aksi, const QString& sql, const QVariantList& values, const QVariantList& oldKey,
                        const QVariantList& newKey, QString* reason) const {
    try {
        TransactionGuard::Run([&] {
            const QSqlRecord before = readExact(oldKey);
            dm_bpr1().ExecSqlLogRaise(sql, values);
            const QSqlRecord after = newKey.isEmpty() ? QSqlRecord() : readExact(newKey);
            QList<ColumnChange> changes;
            // An insert has no row before and a delete none after; that side of each column is
            // then a null QVariant.
            for (const ReportColumn& c : d_.columns)
                changes << ColumnChange{c.name, before.isEmpty() ? QVariant() : before.value(c.name),
                                        after.isEmpty() ? QVariant() : after.value(c.name)};
            // The key as stored (the grid reads the same types), so the row's history finds it again.
            const QSqlRecord& stored = after.isEmpty() ? before : after;
            // When neither read found a row, for example an edit of a key that does not exist, the
            // history falls back to the key the caller gave.
            const QVariantList key = stored.isEmpty() ? (newKey.isEmpty() ? oldKey : newKey) : KeyOf(stored);
            ChangeHistory::RecordRowChange(d_.kodeForm, aksi, ChangeHistory::KeyText(key), changes);
        });
        return true;
    } catch (const DbError& e) {
        if (reason)
            *reason = e.message();
        return false;
    }
}

QSqlRecord ReportTable::readExact(const QVariantList& key) const {
    QSqlQuery q = dm_bpr1().Query(FormSql::SelectRow(d_), key, QSql::HighPrecision);
    return q.next() ? q.record() : QSqlRecord();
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
    // A key column missing from the descriptor gives index -1, for which value() returns an
    // invalid QVariant instead of failing.
    return key;
}

} // namespace kivu
