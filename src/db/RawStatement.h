#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

namespace kivu {

// A statement prepared once on the data module's connection and run many times with every value bound as text
// (UTF-8, converted to the column's type by the server) or NULL, straight from the caller's memory: no
// per-value conversion on the client, which is what bulk loading spends its time on otherwise.
// Failures are logged and raised as every statement's are (DbError; TransactionAborted once a guarded
// block's transaction is gone).
class RawStatement {
public:
    explicit RawStatement(const QString& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    int ParamCount() const;
    // One execution with ParamCount() values; a view without data (QByteArrayView()) binds NULL.
    // Returns the number of rows the statement changed.
    qint64 Execute(const QList<QByteArrayView>& values);

    // MariaDB's array binding: the statement (of one row's values) runs once for `rows` rows in one round trip.
    bool ArraysSupported() const;
    qint64 ExecuteArray(const QList<QByteArrayView>& values, int rows);

private:
    [[noreturn]] void fail();

    struct Impl;
    std::unique_ptr<Impl> d_;
    QString sql_;
};

} // namespace kivu
