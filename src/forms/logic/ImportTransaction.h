#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The one place where a form's own import opens, commits and rolls back its transaction: the emptying and
// refilling of a report table is seen by others only as a whole, or not at all. Statements run through the
// data module's helpers and raise DbError. Plain START TRANSACTION / COMMIT / ROLLBACK for now; the data
// module's transaction guard takes their place once it exists.
class ImportTransaction {
public:
    ImportTransaction(); // raises DbError
    // Rolls back unless committed, then writes the failures kept for the log.
    ~ImportTransaction();
    ImportTransaction(const ImportTransaction&) = delete;
    ImportTransaction& operator=(const ImportTransaction&) = delete;

    QSqlQuery Exec(const QString& sql, const QVariantList& values = {});
    void Commit();
    void Rollback();

    // A statement that failed without ending the transaction. It goes into vant_logbin after the transaction
    // has ended: a log row written inside it would vanish with a rollback.
    void LogLater(const QString& sql, const QVariantList& values, const QString& message);

    // Errors after which the server has ended the transaction itself (lost connection, deadlock).
    static bool EndsTransaction(const QString& nativeCode);

private:
    void writeLog();

    bool open_ = false;
    struct Failure {
        QString source;
        QString message;
    };
    QList<Failure> failures_;
};
