#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

namespace kivu {

// Runs a statement through ExecSql (a failure stays logged in vant_logbin) and, when it fails,
// gives the database's reason, read back from the log row ExecSql has just written.
bool ExecSqlWithReason(const QString& sql, const QVariantList& values, QString* reason);

// The writes and reads of one report table, apart from any window. Each write keeps its history: one row per
// changed column, in the same transaction, so that the change and its history stand or fall together.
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
    // The key of a row given in table order (the values a dialog writes).
    QVariantList KeyOf(const QVariantList& row) const;

private:
    // Runs the statement between reading the row of oldKey and the row of newKey, and records the difference.
    bool write(const char* aksi, const QString& sql, const QVariantList& values, const QVariantList& oldKey,
               const QVariantList& newKey, QString* reason) const;
    // The row with exact values (decimals as their text); an empty record when there is none.
    QSqlRecord readExact(const QVariantList& key) const;

    const FormDescriptor& d_;
};

} // namespace kivu
