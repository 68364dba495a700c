/*
 * Brackets a series of statements on the dm_bpr1() connection in one transaction and keeps failure
 * notes aside until it has ended. The open_ flag decides whether a rollback is still due, and both
 * Commit and the destructor finish by writing the kept notes.
 */
#include "forms/logic/ImportTransaction.h"

#include "core/Machine.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QStringList>

ImportTransaction::ImportTransaction() {
    dm_bpr1().ExecSqlRaise("START TRANSACTION");
    // Reached only when the transaction has really started; if the statement raises, no object
    // exists and no destructor runs.
    open_ = true;
}

ImportTransaction::~ImportTransaction() {
    Rollback();
    writeLog();
}

QSqlQuery ImportTransaction::Exec(const QString& sql, const QVariantList& values) {
    return dm_bpr1().Query(sql, values);
}

void ImportTransaction::Commit() {
    dm_bpr1().ExecSqlRaise("COMMIT");
    // A COMMIT that raises leaves open_ set, so the destructor still rolls back.
    open_ = false;
    writeLog();
}

void ImportTransaction::Rollback() {
    if (!open_)
        return;
    // Cleared before the statement, so a second call does nothing even if this ROLLBACK fails.
    open_ = false;
    try {
        dm_bpr1().ExecSqlRaise("ROLLBACK");
    } catch (const KivuError&) {
        // A lost connection has ended the transaction on the server already.
    }
}

void ImportTransaction::LogLater(const QString& sql, const QVariantList& values, const QString& message) {
    QStringList shown;
    for (const QVariant& v : values)
        shown << (v.isNull() ? QString("NULL") : v.toString());
    // The SQL keeps its "?" marks; the values follow on a line of their own as an SQL comment.
    failures_ << Failure{values.isEmpty() ? sql : sql + "\n-- " + shown.join(", "), message};
}

void ImportTransaction::writeLog() {
    const QList<Failure> failures = failures_;
    // Emptied before writing, so the destructor's call after a Commit does not log the same
    // failures twice.
    failures_.clear();
    for (const Failure& f : failures) {
        try {
            const QString db = Tdm_bpr1::Ident(SessionDatabase);
            dm_bpr1().Query("INSERT INTO " + Tdm_bpr1::Table("vant_logbin") +
                                " (waktu, source_bin, AppVer, error_msg) VALUES (CONCAT(" + db + ".get_tgl(), ' ', " +
                                db + ".get_jam()), ?, ?, ?)",
                            {f.source, AppVersion(), f.message});
        } catch (const KivuError&) {
            // The import's own message has told the failure; the log is the only thing lost.
        }
    }
}

bool ImportTransaction::EndsTransaction(const QString& nativeCode) {
    // 1213 deadlock: the server has rolled the whole transaction back.
    return Tdm_bpr1::IsConnectionLost(nativeCode) || nativeCode.trimmed() == "1213";
}
