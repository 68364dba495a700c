#pragma once

#include "core/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kivu {

// A failed statement or connection: the driver's message and its native error code.
class DbError : public KivuError {
public:
    DbError(const QString& message, const QString& nativeCode) : KivuError(message), nativeCode_(nativeCode) {}
    const QString& nativeCode() const { return nativeCode_; }
    QString clerkText() const override;

private:
    QString nativeCode_;
};

// The profile's database account cannot be deciphered (another key, damaged text): it must be entered again.
class CredentialsError : public KivuError {
public:
    using KivuError::KivuError;
};

// A guarded block whose transaction is gone (connection lost, deadlock): the whole action ends, nothing retried.
class TransactionAborted : public DbError {
public:
    using DbError::DbError;
};

// The data module: owns the program's one database connection and the statement helpers
// through which every other part talks to the server. Values always travel as bound values;
// identifiers are checked and back-quoted.
class Tdm_bpr1 {
public:
    static constexpr const char* kName = "dm_bpr1";

    // The module exists from the login window's creation to the end of the program.
    static Tdm_bpr1& Create();
    static Tdm_bpr1* Instance(); // nullptr before Create
    static void Destroy();       // closes the connection (tests, program end)

    // Fills server, port, account, password and database from the connection profile
    // (slot SessionProfileIndex + 1) and opens the connection; raises DbError or ConversionError.
    // An open connection is closed first, so a new profile takes effect.
    void Connect();
    bool IsConnected() const;
    void Disconnect();
    // Makes the named schema the connection's current one.
    void SetDatabase(const QString& schema);
    // Statement monitor: every statement is written to the "kivu.sql" debug category, with its bound values
    // unless they are secret (a SecretValues scope is open, or the statement names a password column).
    void SetMonitor(bool on) { monitor_ = on; }
    // While one lives, the monitor shows no bound value (the login's statements carry names and password hashes).
    class SecretValues {
    public:
        explicit SecretValues(Tdm_bpr1& dm) : dm_(dm) { ++dm_.secretScopes_; }
        ~SecretValues() { --dm_.secretScopes_; }
        SecretValues(const SecretValues&) = delete;
        SecretValues& operator=(const SecretValues&) = delete;

    private:
        Tdm_bpr1& dm_;
    };
    QSqlDatabase& Connection() { return db_; }

    // `SessionDatabase`.`table`, both checked as identifiers.
    static QString Table(const QString& table);
    // `SessionCoreDatabase`.`table`: a table of the core-banking schema, both checked as identifiers.
    static QString CoreTable(const QString& table);
    // `name` after checking ^[A-Za-z0-9_]+$; raises KivuError otherwise.
    static QString Ident(const QString& name);
    static bool IsIdent(const QString& name);
    // A condition on a login-name column that ignores letter case only ("Admin" is admin, "ádmin" is not),
    // whatever the column's collation; takes one bound value, the name.
    static QString SameLoginName(const QString& column);
    // Protocol compression: a profile's `Compression` "Y" or "N" decides; without it, off for a server on this
    // machine (127.x.x.x, ::1, localhost, no host or a socket path), where it costs time on both ends, on otherwise.
    static bool UseCompression(const QString& host, const QString& setting);
    // Server errors that mean the connection is gone (gone away, lost, MySQL 8's idle disconnect).
    static bool IsConnectionLost(const QString& nativeCode);

    // The ways to run a statement, by how a failure ends:
    // - ExecSql: tagged; a failure leaves a vant_logbin row and returns false. Inside a guarded block the failure
    //   is logged (after the block) and raised as DbError, so the block is rolled back: it never commits the
    //   statements around one that failed.
    // - ExecSqlRaise: tagged; a failure raises DbError, nothing logged.
    // - ExecSqlLogRaise: tagged; a failure is logged as ExecSql logs it and raised as DbError; returns the query.
    // - Query (below): untagged, for reads and the windows' own statements; a failure raises DbError.
    bool ExecSql(const QString& sql, const QVariantList& values = {});
    bool ExecSqlRaise(const QString& sql, const QVariantList& values = {});
    QSqlQuery ExecSqlLogRaise(const QString& sql, const QVariantList& values = {});
    // Tagged query: first column of the first row as text (empty for no row or NULL); dates as MM/dd/yyyy.
    QString QueryScalar(const QString& sql, const QVariantList& values = {});
    // Untagged query for the windows' own statements; raises DbError. The query is positioned before the first row.
    // HighPrecision reads numbers as their decimal text (exact amounts); a grid model needs forwardOnly false.
    QSqlQuery Query(const QString& sql, const QVariantList& values = {},
                    QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble, bool forwardOnly = true);
    // The server's @@max_allowed_packet, read once per connection: no statement the program builds may be larger.
    qint64 MaxAllowedPacket();
    // The driver's message of the last ExecSql that failed (empty after one that ran).
    const QString& LastExecError() const { return lastExecError_; }

    // Exact name, by equality on information_schema.tables (LIKE would read "_" as a wildcard).
    bool TableExists(const QString& table);
    // Column names of `SessionDatabase`.`table` in table order; empty when there is no such table.
    QStringList TableColumns(const QString& table);
    // A statement prepared once and run many times (bulk loads); both raise DbError.
    QSqlQuery Prepare(const QString& sql);
    void ExecPrepared(QSqlQuery& query, const QString& sql);
    // Records a failed statement in vant_logbin (and in "Zotra.err" unless the driver error is already there);
    // inside a guarded block it is kept and written after the block ends, since a rollback would erase it.
    void LogFailure(const QString& source, const QString& message, bool inDriverLog);
    bool InGuardedBlock() const { return guardDepth_ > 0; }

    // Loads a pipe-separated submission file into `table` ("schema.table" or "table"): false for a blank path;
    // a file that cannot be read raises before anything changes; refused lines are logged and skipped.
    // Runs as one guarded block (a savepoint when the caller already holds one).
    bool LoadPipeFile(const QString& path, const QString& table, bool keepRows);

    bool WriteUserLog(const QString& menuCode, bool insert, const QString& note);
    bool IsAdminUser(const QString& login);

    QString ReadParameter(const QString& id, const QString& def);
    bool WriteParameter(const QString& id, const QString& value);
    QString ReadSysParameter(const QString& group, const QString& id, const QString& def);
    bool WriteSysParameter(const QString& group, const QString& id, const QString& value);

    // `table` is used as given ("schema.table" or "table"), each part checked as an identifier.
    QString LookupValue(const QString& table, const QString& keyColumn, const QVariant& key,
                        const QString& resultColumn);
    QDate LookupDate(const QString& table, const QString& keyColumn, const QVariant& key, const QString& dateColumn);

    bool IsHoliday(const QDate& date);
    QDate ClosingDate(const QString& branchSuffix);
    QDate MonthlyClosingDate(const QString& branchSuffix);
    // True when the workstation's limit for the key is reached (nothing registered), else registers and returns false.
    // The count and the insert cannot interleave with another run's. Each registration holds a server lock named
    // after its row for the life of the connection; rows whose lock is free belong to runs that ended without
    // unregistering (killed, power cut) and are removed first, so only live runs count.
    bool RegisterInstance(const QString& keyName);
    // Removes the latest row this run registered for the key (by its id); nothing when it registered none.
    bool UnregisterInstance(const QString& keyName);
    // Removes every row this run registered (the program ending on a signal); never raises.
    void UnregisterAllInstances();
    // A live run that counted against the limit when RegisterInstance last returned true.
    struct InstanceHolder {
        QString computer;
        QString user;
        QDateTime since;
        qint64 connection = 0; // the server connection holding the run's lock
    };
    const QList<InstanceHolder>& InstanceHolders() const { return instanceHolders_; }

    // The two log files of the program folder.
    static QString ConnectionLogPath(); // "Kestrandi.err"
    static QString DriverLogPath();     // "Zotra.err"

private:
    friend class TransactionGuard;
    friend class RowStream;    // reads on the same connection and reports failures the same way
    friend class RawStatement; // likewise, for statements run many times with values bound as text
    friend class LocalInfile;  // likewise, for LOAD DATA LOCAL fed from memory
    struct PendingFailure {
        QString source;
        QString message;
        bool inDriverLog;
    };

    Tdm_bpr1();
    ~Tdm_bpr1();

    QSqlQuery run(const QString& sql, const QVariantList& values, bool tagged,
                  QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble, bool forwardOnly = true);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql);
    // A connection that was open once and is closed now (a failed reopen) is opened again before a statement.
    void ensureOpen();
    bool reopen();
    // TRUNCATE, DROP, CREATE, ALTER and RENAME commit implicitly: never inside a guarded block.
    static void checkGuardedStatement(const QString& sql);
    void writeFailure(const PendingFailure& failure);
    QDate closingDateOf(const QString& id);
    QString instanceUser() const;
    static QString instanceLockName(qint64 id);
    // Takes the locks of this run's rows again on a new connection (the server freed them with the old one).
    void relockInstances();

    QSqlDatabase db_;
    bool monitor_ = false;
    int secretScopes_ = 0;
    bool wasOpen_ = false; // Connect succeeded and Disconnect was not called since
    QString lastExecError_;
    int guardDepth_ = 0;
    bool guardBroken_ = false;
    QList<PendingFailure> pending_;
    QHash<QString, QList<qint64>> instanceIds_; // daftar_dblock rows this run registered, per key
    QList<InstanceHolder> instanceHolders_;
    qint64 maxAllowedPacket_ = 0; // 0: not read yet on this connection
    static constexpr qsizetype kMaxPendingFailures = 10000;
    qint64 pendingOverflow_ = 0; // failures of the block beyond kMaxPendingFailures, logged as one count
};

// The module's single instance; creates it when needed.
Tdm_bpr1& dm_bpr1();

// Log-line time stamp: DateTextId of today, a blank, hours:minutes:seconds.
QString LogStamp();

} // namespace kivu
