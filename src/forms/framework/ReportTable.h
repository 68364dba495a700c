#pragma once

#include "forms/framework/FormDescriptor.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Runs a statement through ExecSql (a failure stays logged in vant_logbin) and, when it fails,
// gives the database's reason, read back from the log row ExecSql has just written.
bool ExecSqlWithReason(const QString& sql, const QVariantList& values, QString* reason);

// The writes and reads of one report table, apart from any window.
class ReportTable {
public:
    explicit ReportTable(const FormDescriptor& d) : d_(d) {}

    // Tambah: insert, or overwrite the row with the same key.
    bool Upsert(const QVariantList& row, QString* reason = nullptr) const;
    // Edit: the row of oldKey takes every column of row (it moves when the key changed).
    bool Update(const QVariantList& row, const QVariantList& oldKey, QString* reason = nullptr) const;
    bool Delete(const QVariantList& key, QString* reason = nullptr) const;
    // The stored row of a key; an empty record when there is none. Raises DbError.
    QSqlRecord ReadRow(const QVariantList& key) const;
    QVariantList KeyOf(const QSqlRecord& row) const;

    // Sets the period variables and reads the whole import view on the one connection. Raises DbError.
    QList<QSqlRecord> ReadImportView(const QDate& periodStart, const QDate& periodEnd) const;
    // Empties the table and upserts every view row; `step` runs after each row with its error line
    // (empty when the row was written). Returns all error lines.
    QStringList ImportRows(const QList<QSqlRecord>& viewRows, const std::function<void(const QString&)>& step) const;

private:
    const FormDescriptor& d_;
};
