#include "db/Tdm_bpr1.h"

#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Machine.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/ConnectionSecurity.h"
#include "db/LocalInfile.h"
#include "db/PipeFileLoader.h"
#include "db/TransactionGuard.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace kivu {

Q_LOGGING_CATEGORY(kivuSql, "kivu.sql")

namespace {

Tdm_bpr1* theModule = nullptr;
// The TLS settings of the open profile; a reopen must meet them as the first open did.
TlsSettings profileTls;

// The driver's text, never empty: a closed connection reports an error without one.
QString errorText(const QSqlError& e) {
    const QString text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Koneksi ke database tidak terbuka.") : text;
}

// What the server or the client library said (a wrong password, a closed port, a refused TLS handshake, a failed
// statement), without the driver's own sentence glued to it ("… QMYSQL: Unable to execute query").
QString serverText(const QSqlError& e) {
    const QString text = e.databaseText().trimmed();
    return text.isEmpty() ? errorText(e) : text;
}

QString valuesText(const QVariantList& values) {
    QStringList parts;
    for (const QVariant& v : values)
        parts << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return parts.join(", ");
}

} // namespace

QString DbError::clerkText() const {
    // The module's own texts already say what failed; the server's and the driver's are English.
    static const QStringList ownStarts{"Koneksi ", "Belum terhubung", "Maaf"};
    for (const QString& start : ownStarts)
        if (message().startsWith(start))
            return message();
    if (Tdm_bpr1::IsConnectionLost(nativeCode_))
        return "Koneksi ke database terputus, perintah tidak dijalankan. Silakan ulangi.\r\nPesan dari server: " +
               message();
    return "Perintah ke database gagal, harap periksa kembali...!\r\nPesan dari server: " + message();
}

QString LogStamp() {
    return DateTextId(QDate::currentDate()) + " " + QTime::currentTime().toString("HH:mm:ss");
}

Tdm_bpr1::Tdm_bpr1() {
    db_ = QSqlDatabase::addDatabase("QMYSQL", kName);
}

Tdm_bpr1::~Tdm_bpr1() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(kName);
}

Tdm_bpr1& Tdm_bpr1::Create() {
    if (!theModule)
        theModule = new Tdm_bpr1();
    return *theModule;
}

Tdm_bpr1* Tdm_bpr1::Instance() {
    return theModule;
}

void Tdm_bpr1::Destroy() {
    delete theModule;
    theModule = nullptr;
}

Tdm_bpr1& dm_bpr1() {
    return Tdm_bpr1::Create();
}

QString Tdm_bpr1::ConnectionLogPath() {
    return ProgramFolder + "Kestrandi.err";
}
QString Tdm_bpr1::DriverLogPath() {
    return ProgramFolder + "Zotra.err";
}

bool Tdm_bpr1::UseCompression(const QString& host, const QString& setting) {
    const QString s = setting.trimmed().toUpper();
    if (s == "Y")
        return true;
    if (s == "N")
        return false;
    return !TlsSettings::IsLocalHost(host);
}

void Tdm_bpr1::Connect() {
    if (db_.isOpen())
        db_.close();
    QString compression;
    profileTls = TlsSettings();
    if (SessionProfileIndex >= 0) {
        const QString section = "KONEKSI_" + ZeroPad(SessionProfileIndex + 1, 2);
        db_.setHostName(IniReadString(IniFilePath, section, "Host", "localhost"));
        const QString portText = IniReadString(IniFilePath, section, "Port", "3306");
        bool ok = false;
        const int port = portText.trimmed().toInt(&ok);
        if (!ok)
            throw ConversionError(QString("Port '%1' pada profil koneksi harus diisi angka...!").arg(portText));
        if (port < 1 || port > 65535)
            throw ConversionError(QString("Port '%1' pada profil koneksi harus antara 1 dan 65535...!").arg(portText));
        // An account that cannot be deciphered is never replaced by an empty one.
        const QString user = IniReadString(IniFilePath, section, "UserName", "");
        const QString password = IniReadString(IniFilePath, section, "Password", "");
        QString plainUser, plainPassword;
        if (!TryDecryptText(user, plainUser) || !TryDecryptText(password, plainPassword))
            throw CredentialsError("Maaf, user dan password database profil " + section +
                                   " tidak dapat dibaca (disimpan dengan kunci lain?).\r\n"
                                   "Masukkan kembali user dan password database profil ini.");
        db_.setUserName(IsBlank(user) ? QStringLiteral("root") : plainUser);
        db_.setPassword(IsBlank(password) ? QString() : plainPassword);
        db_.setPort(port);
        db_.setDatabaseName(IniReadString(IniFilePath, section, "DatabaseName", ""));
        compression = IniReadString(IniFilePath, section, "Compression", "");
        profileTls = TlsSettings::FromProfile(IniFilePath, section, db_.hostName());
    }
    // The driver's own reconnect is off: it would silently drop the session's user variables.
    QString options = QString("MYSQL_OPT_CONNECT_TIMEOUT=60") +
                      (UseCompression(db_.hostName(), compression) ? ";CLIENT_COMPRESS=1" : "");
    if (const QString tls = profileTls.ConnectOptions(); !tls.isEmpty())
        options += ";" + tls;
    db_.setConnectOptions(options);
    wasOpen_ = false;
    maxAllowedPacket_ = 0;
    if (!db_.open()) {
        const QSqlError e = db_.lastError();
        AppendLine(DriverLogPath(), errorText(e) + LogStamp());
        throw DbError(serverText(e), e.nativeErrorCode());
    }
    try {
        EnforceTls(db_, profileTls);
    } catch (const DbError& e) {
        AppendLine(DriverLogPath(), e.message() + LogStamp());
        throw;
    }
    wasOpen_ = true;
    // A server's request for a file of this machine is answered only for the program's own loads.
    LocalInfile::Guard(db_);
    // Text columns arrive as UTF-8 whatever the server's defaults are.
    QSqlQuery(db_).exec("SET NAMES utf8mb4");
}

bool Tdm_bpr1::IsConnectionLost(const QString& nativeCode) {
    // 2006 gone away, 2013 lost during a query, 2055 lost with a system error, 4031 MySQL 8's idle disconnect.
    static const QStringList codes{"2006", "2013", "2055", "4031"};
    return codes.contains(nativeCode.trimmed());
}

bool Tdm_bpr1::IsConnected() const {
    return db_.isOpen();
}

void Tdm_bpr1::Disconnect() {
    wasOpen_ = false;
    db_.close();
}

void Tdm_bpr1::SetDatabase(const QString& schema) {
    Query("USE " + Ident(schema));
}

bool Tdm_bpr1::IsIdent(const QString& name) {
    static const QRegularExpression re("^[A-Za-z0-9_]+$");
    return re.match(name).hasMatch();
}

QString Tdm_bpr1::Ident(const QString& name) {
    if (!IsIdent(name))
        throw KivuError(QString("Nama tabel atau kolom tidak sah: '%1'").arg(name));
    return "`" + name + "`";
}

QString Tdm_bpr1::SameLoginName(const QString& column) {
    // Folded to lower case by the server, then compared byte for byte: accents count, case does not.
    return "LOWER(CONVERT(" + Ident(column) +
           " USING utf8mb4)) COLLATE utf8mb4_bin = LOWER(CONVERT(? USING utf8mb4)) "
           "COLLATE utf8mb4_bin";
}

QString Tdm_bpr1::Table(const QString& table) {
    return Ident(SessionDatabase) + "." + Ident(table);
}

QString Tdm_bpr1::CoreTable(const QString& table) {
    if (SessionCoreDatabase.trimmed().isEmpty())
        throw KivuError("Database core belum diatur (DatabaseCore pada profil koneksi).");
    return Ident(SessionCoreDatabase) + "." + Ident(table);
}

bool Tdm_bpr1::reopen() {
    db_.close();
    if (!db_.open()) {
        AppendLine(DriverLogPath(), errorText(db_.lastError()) + LogStamp());
        return false;
    }
    try {
        EnforceTls(db_, profileTls);
    } catch (const DbError& e) {
        AppendLine(DriverLogPath(), e.message() + LogStamp());
        return false;
    }
    LocalInfile::Guard(db_);
    QSqlQuery(db_).exec("SET NAMES utf8mb4");
    if (!SessionDatabase.isEmpty() && IsIdent(SessionDatabase))
        QSqlQuery(db_).exec("USE `" + SessionDatabase + "`");
    relockInstances();
    return true;
}

void Tdm_bpr1::ensureOpen() {
    if (db_.isOpen())
        return;
    if (!wasOpen_)
        throw DbError("Belum terhubung ke database.", QString());
    // The last reopen failed: every statement tries again until the server answers.
    if (!reopen()) {
        const QSqlError e = db_.lastError();
        throw DbError("Koneksi ke database terputus dan belum dapat dibuka kembali.\r\n" + errorText(e),
                      e.nativeErrorCode());
    }
}

void Tdm_bpr1::fail(const QSqlError& error, const QString& sql) {
    Q_UNUSED(sql);
    AppendLine(DriverLogPath(), errorText(error) + LogStamp());
    if (IsConnectionLost(error.nativeErrorCode())) {
        // The server has rolled the open transaction back: nothing after this may run in autocommit.
        if (guardDepth_ > 0)
            guardBroken_ = true;
        // Reopen once; the failed statement is reported, never re-run behind the caller's back.
        AppendLine(ConnectionLogPath(), "Connection Lost" + LogStamp());
        reopen();
    }
    if (guardBroken_)
        throw TransactionAborted(serverText(error), error.nativeErrorCode());
    throw DbError(serverText(error), error.nativeErrorCode());
}

void Tdm_bpr1::checkGuardedStatement(const QString& sql) {
    // Temporary tables are the exception: creating or dropping one does not commit.
    static const QRegularExpression ddl(R"(^\s*(CREATE|DROP|TRUNCATE|ALTER|RENAME)\b(?!\s+TEMPORARY\b))",
                                        QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(sql).hasMatch())
        throw KivuError("Perintah ini tidak boleh dijalankan di dalam transaksi: " + sql.simplified().left(60));
}

QSqlQuery Tdm_bpr1::run(const QString& sql, const QVariantList& values, bool tagged,
                        QSql::NumericalPrecisionPolicy precision, bool forwardOnly) {
    if (guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    if (guardDepth_ > 0)
        checkGuardedStatement(sql);
    QString text = sql;
    if (tagged) {
        QString user = SessionUser;
        user.remove('\r').remove('\n');
        text = "#" + user + "\r\n " + sql;
    }
    if (monitor_) {
        const bool secret = secretScopes_ > 0 || sql.contains("password", Qt::CaseInsensitive);
        qCDebug(kivuSql).noquote() << text
                                   << (values.isEmpty() ? QString()
                                       : secret         ? QString(" [%1 nilai tersembunyi]").arg(values.size())
                                                        : " [" + valuesText(values) + "]");
    }
    ensureOpen();
    QSqlQuery q(db_);
    q.setForwardOnly(forwardOnly);
    q.setNumericalPrecisionPolicy(precision);
    if (values.isEmpty()) {
        if (!q.exec(text))
            fail(q.lastError(), sql);
        return q;
    }
    // A failed prepare would make the driver substitute values into the text itself: never go on then.
    if (!q.prepare(text))
        fail(q.lastError(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError(), sql);
    return q;
}

bool Tdm_bpr1::ExecSql(const QString& sql, const QVariantList& values) {
    try {
        run(sql, values, true);
        lastExecError_.clear();
        return true;
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError& e) {
        lastExecError_ = e.message();
        LogFailure(values.isEmpty() ? sql : sql + "\n-- " + valuesText(values), e.message(), true);
        // A guarded block goes on only past a failure its code catches: ignoring a false here would commit the rest.
        if (guardDepth_ > 0)
            throw;
        return false;
    }
}

bool Tdm_bpr1::ExecSqlRaise(const QString& sql, const QVariantList& values) {
    run(sql, values, true);
    return true;
}

QSqlQuery Tdm_bpr1::ExecSqlLogRaise(const QString& sql, const QVariantList& values) {
    try {
        return run(sql, values, true);
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError& e) {
        LogFailure(values.isEmpty() ? sql : sql + "\n-- " + valuesText(values), e.message(), true);
        throw;
    }
}

namespace {
QString scalarText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return DateToText(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? DateToText(dt.date()) : DateToText(dt.date()) + dt.toString(" HH:mm:ss");
    }
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}
} // namespace

QString Tdm_bpr1::QueryScalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = run(sql, values, true);
    if (!q.next())
        return {};
    return scalarText(q.value(0));
}

QSqlQuery Tdm_bpr1::Query(const QString& sql, const QVariantList& values, QSql::NumericalPrecisionPolicy precision,
                          bool forwardOnly) {
    return run(sql, values, false, precision, forwardOnly);
}

bool Tdm_bpr1::WriteUserLog(const QString& menuCode, bool insert, const QString& note) {
    if (insert)
        return ExecSql("INSERT INTO " + Table("user_log") +
                           " (`user`, kd_menu, waktu, ket, AppVer) VALUES (?, ?, NOW(), ?, ?)",
                       {SessionUser, menuCode, IsBlank(note) ? QVariant() : QVariant(note), AppVersion()});
    return ExecSql("DELETE FROM " + Table("user_log") + " WHERE `user` = ? AND kd_menu = ?", {SessionUser, menuCode});
}

bool Tdm_bpr1::IsAdminUser(const QString& login) {
    return QueryScalar("SELECT `level` FROM " + Table("user") + " WHERE " + SameLoginName("user") + " LIMIT 1",
                       {login}) == "1";
}

QString Tdm_bpr1::ReadParameter(const QString& id, const QString& def) {
    QSqlQuery q = run("SELECT `value` FROM " + Table("parameter") + " WHERE id = ?", {id}, false);
    if (q.next())
        return q.value(0).toString();
    WriteParameter(id, def);
    return def;
}

bool Tdm_bpr1::WriteParameter(const QString& id, const QString& value) {
    ExecSql("INSERT INTO " + Table("parameter") + " (id, `value`) VALUES (?, ?) ON DUPLICATE KEY UPDATE `value` = ?",
            {id, value, value});
    return true;
}

QString Tdm_bpr1::ReadSysParameter(const QString&, const QString& id, const QString& def) {
    return ReadParameter(id, def);
}

bool Tdm_bpr1::WriteSysParameter(const QString&, const QString& id, const QString& value) {
    return WriteParameter(id, value);
}

namespace {
QString qualified(const QString& table) {
    QStringList parts;
    for (const QString& p : table.split('.'))
        parts << Tdm_bpr1::Ident(p);
    return parts.join('.');
}
} // namespace

QString Tdm_bpr1::LookupValue(const QString& table, const QString& keyColumn, const QVariant& key,
                              const QString& resultColumn) {
    QSqlQuery q = run("SELECT " + Ident(resultColumn) + " FROM " + qualified(table) + " WHERE " + Ident(keyColumn) +
                          " = ? LIMIT 1",
                      {key}, false);
    return q.next() ? scalarText(q.value(0)) : QString();
}

QDate Tdm_bpr1::LookupDate(const QString& table, const QString& keyColumn, const QVariant& key,
                           const QString& dateColumn) {
    QSqlQuery q =
        run("SELECT " + Ident(dateColumn) + " FROM " + qualified(table) + " WHERE " + Ident(keyColumn) + " = ? LIMIT 1",
            {key}, false);
    if (!q.next() || q.value(0).isNull())
        return DayZero();
    const QVariant v = q.value(0);
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

bool Tdm_bpr1::IsHoliday(const QDate& date) {
    if (date.dayOfWeek() == 7 && ReadSysParameter("SYS", "SYS_TRANSAKSI_MINGGU", "YA") == "TIDAK")
        return true;
    if (date.dayOfWeek() == 6 && ReadSysParameter("SYS", "SYS_TRANSAKSI_SABTU", "YA") == "TIDAK")
        return true;
    return QueryScalar("SELECT COUNT(*) FROM " + Table("hari_libur") + " WHERE tgl = ?", {date}).toInt() > 0;
}

QDate Tdm_bpr1::closingDateOf(const QString& id) {
    const QString v = ReadSysParameter("SYS", id, "30/09/2013");
    // Day, month and year sit at fixed positions of dd/mm/yyyy.
    bool okD = false, okM = false, okY = false;
    const int d = TakeMid(v, 1, 2).toInt(&okD);
    const int m = TakeMid(v, 4, 2).toInt(&okM);
    const int y = TakeMid(v, 7, 4).toInt(&okY);
    const QDate date(y, m, d);
    if (!okD || !okM || !okY || TakeMid(v, 7, 4).size() != 4 || !date.isValid())
        throw ConversionError(QString("'%1' bukan tanggal yang sah (dd/mm/yyyy)...!").arg(v));
    return date;
}

QDate Tdm_bpr1::ClosingDate(const QString& suffix) {
    return closingDateOf("SYS_TANGGAL_TUTUP_TRANSAKSI" + suffix);
}

QDate Tdm_bpr1::MonthlyClosingDate(const QString& suffix) {
    return closingDateOf("SYS_TANGGAL_TUTUP_TRANSAKSI_BULANAN" + suffix);
}

QString Tdm_bpr1::instanceUser() const {
    return OsUserName().toUpper().trimmed();
}

bool Tdm_bpr1::RegisterInstance(const QString& keyName) {
    const QString computer = ComputerNameOf(), ip = LocalIpAddress(), osUser = instanceUser();
    // Count and insert under one named lock of the workstation and key: runs started together cannot all count
    // below the limit and all insert. The lock is the server's, so it holds across processes and ends with the
    // connection.
    const QString lockName =
        "kivu_dblock_" + Md5Hex(SessionDatabase + "|" + keyName + "|" + computer + "|" + ip + "|" + osUser);
    if (QueryScalar("SELECT GET_LOCK(?, 20)", {lockName}) != "1")
        throw DbError("Pendaftaran instance tidak dapat dikunci (daftar_dblock sedang dipakai proses lain).", {});
    struct Unlock {
        Tdm_bpr1& dm;
        const QString& name;
        ~Unlock() {
            try {
                dm.run("SELECT RELEASE_LOCK(?)", {name}, false);
            } catch (const KivuError&) {
                // A lost connection has released it already.
            }
        }
    } unlock{*this, lockName};

    // Rows of this workstation and key whose lock is free: their runs ended without removing them (SIGKILL, a power
    // cut, a crash). Only this workstation's rows: another workstation may be between its insert and its lock.
    QList<qint64> dead;
    {
        QSqlQuery rows = run("SELECT id FROM " + Table("daftar_dblock") +
                                 " WHERE key_name = ? AND computer_name = ? AND computer_ip = ? AND computer_user = ?",
                             {keyName, computer, ip, osUser}, false);
        QList<qint64> ids;
        while (rows.next())
            ids << rows.value(0).toLongLong();
        for (const qint64 id : ids)
            if (QueryScalar("SELECT IS_FREE_LOCK(?)", {instanceLockName(id)}) == "1")
                dead << id;
    }
    for (const qint64 id : dead)
        ExecSql("DELETE FROM " + Table("daftar_dblock") + " WHERE id = ?", {id});

    // Counts today's registrations: the rows carry the local date-time they were made at.
    const QDate today = QDate::currentDate();
    QSqlQuery live = run("SELECT id, computer_name, computer_user, waktu FROM " + Table("daftar_dblock") +
                             " WHERE key_name = ? AND computer_name = ? AND computer_ip = ? AND computer_user = ? AND "
                             "DATE(waktu) = ? ORDER BY id",
                         {keyName, computer, ip, osUser, today}, false);
    QList<InstanceHolder> holders;
    QList<qint64> liveIds;
    while (live.next()) {
        holders << InstanceHolder{live.value(1).toString(), live.value(2).toString(), live.value(3).toDateTime(), 0};
        liveIds << live.value(0).toLongLong();
    }
    QString limitText = ReadParameter("MAX_LIMIT_PC", "2");
    if (IsBlank(limitText))
        limitText = "1";
    bool ok = false;
    const int limit = limitText.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QString("Parameter MAX_LIMIT_PC '%1' harus diisi angka...!").arg(limitText));
    if (holders.size() >= limit) {
        // Named to the clerk with the server connection that holds each, so a hung run can be ended.
        for (int i = 0; i < holders.size(); ++i)
            holders[i].connection = QueryScalar("SELECT IS_USED_LOCK(?)", {instanceLockName(liveIds[i])}).toLongLong();
        instanceHolders_ = holders;
        return true;
    }
    instanceHolders_.clear();
    if (ExecSql("INSERT INTO " + Table("daftar_dblock") +
                    " (key_name, status, user_id, waktu, computer_name, computer_ip, computer_user) "
                    "VALUES (?, 'Y', ?, ?, ?, ?, ?)",
                // No user id yet at a first login attempt: NULL, which every mode of the server accepts.
                {keyName, IsBlank(SessionUserId) ? QVariant() : QVariant(SessionUserId), QDateTime::currentDateTime(),
                 computer, ip, osUser})) {
        // The row's own id: unregistering removes exactly this run's row, never another run's.
        const QString id = QueryScalar("SELECT LAST_INSERT_ID()");
        if (!IsBlank(id) && id != "0") {
            // Held until this run unregisters or its connection ends, whichever way the run ends.
            QueryScalar("SELECT GET_LOCK(?, 0)", {instanceLockName(id.toLongLong())});
            instanceIds_[keyName].append(id.toLongLong());
        }
    }
    return false;
}

bool Tdm_bpr1::UnregisterInstance(const QString& keyName) {
    // Only a row this run registered: another run's row stays, whoever ends first.
    QList<qint64>& ids = instanceIds_[keyName];
    if (ids.isEmpty()) {
        instanceIds_.remove(keyName);
        return true;
    }
    // The latest first: a login's registration is the last this run made for its key.
    const qint64 id = ids.takeLast();
    if (ids.isEmpty())
        instanceIds_.remove(keyName);
    const bool removed = ExecSql("DELETE FROM " + Table("daftar_dblock") + " WHERE id = ?", {id});
    try {
        run("SELECT RELEASE_LOCK(?)", {instanceLockName(id)}, false);
    } catch (const KivuError&) {
        // A lost connection has released it already.
    }
    return removed;
}

void Tdm_bpr1::UnregisterAllInstances() {
    const QStringList keys = instanceIds_.keys();
    for (const QString& key : keys) {
        while (instanceIds_.contains(key)) {
            try {
                UnregisterInstance(key);
            } catch (const KivuError&) {
                // The connection is gone: its locks are free, so the next registration removes the rows.
                instanceIds_.remove(key);
            }
        }
    }
}

QString Tdm_bpr1::instanceLockName(qint64 id) {
    // At most 64 characters; the schema's hash keeps two databases on one server apart.
    return "kivu_run_" + Md5Hex(SessionDatabase) + "_" + QString::number(id);
}

void Tdm_bpr1::relockInstances() {
    for (const QList<qint64>& ids : std::as_const(instanceIds_))
        for (const qint64 id : ids)
            QSqlQuery(db_).exec("SELECT GET_LOCK('" + instanceLockName(id) + "', 0)");
}

void Tdm_bpr1::writeFailure(const PendingFailure& f) {
    // The log's TEXT columns hold 64 KB: a statement carrying a huge value is logged cut, never refused.
    constexpr qsizetype kLogged = 8000;
    auto cut = [](const QString& text) {
        return text.size() <= kLogged ? text : text.left(kLogged) + QString("... (%1 karakter)").arg(text.size());
    };
    if (!f.inDriverLog)
        AppendLine(DriverLogPath(), cut(f.message) + LogStamp());
    const QString db = Ident(SessionDatabase);
    run("INSERT INTO " + Table("vant_logbin") + " (waktu, source_bin, AppVer, error_msg) VALUES (CONCAT(" + db +
            ".get_tgl(), ' ', " + db + ".get_jam()), ?, ?, ?)",
        {cut(f.source), AppVersion(), cut(f.message)}, false);
}

void Tdm_bpr1::LogFailure(const QString& source, const QString& message, bool inDriverLog) {
    const PendingFailure f{source, message, inDriverLog};
    if (guardDepth_ == 0) {
        writeFailure(f);
        return;
    }
    // Kept until the block ends; a file of millions of bad lines must not hold them all in memory.
    if (pending_.size() < kMaxPendingFailures)
        pending_ << f;
    else
        ++pendingOverflow_;
}

qint64 Tdm_bpr1::MaxAllowedPacket() {
    if (maxAllowedPacket_ <= 0) {
        bool ok = false;
        const qint64 v = QueryScalar("SELECT @@max_allowed_packet").toLongLong(&ok);
        // The protocol's own floor when the server does not say.
        maxAllowedPacket_ = ok && v > 0 ? v : 1024 * 1024;
    }
    return maxAllowedPacket_;
}

bool Tdm_bpr1::TableExists(const QString& table) {
    // Binary comparison: table names are case-sensitive on the servers the program runs against.
    return QueryScalar("SELECT COUNT(*) FROM information_schema.tables WHERE CAST(table_schema AS BINARY) = "
                       "CAST(? AS BINARY) AND CAST(table_name AS BINARY) = CAST(? AS BINARY)",
                       {SessionDatabase, table})
               .toInt() > 0;
}

QStringList Tdm_bpr1::TableColumns(const QString& table) {
    QSqlQuery q = run("SELECT column_name FROM information_schema.columns WHERE CAST(table_schema AS BINARY) = "
                      "CAST(? AS BINARY) AND CAST(table_name AS BINARY) = CAST(? AS BINARY) ORDER BY ordinal_position",
                      {SessionDatabase, table}, false);
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

QSqlQuery Tdm_bpr1::Prepare(const QString& sql) {
    if (guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    if (monitor_)
        qCDebug(kivuSql).noquote() << "PREPARE" << sql;
    ensureOpen();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Without a server-side statement the driver would put the values into the text itself: never go on then.
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    return q;
}

void Tdm_bpr1::ExecPrepared(QSqlQuery& query, const QString& sql) {
    if (guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    if (!query.exec())
        fail(query.lastError(), sql);
}

bool Tdm_bpr1::LoadPipeFile(const QString& path, const QString& table, bool keepRows) {
    if (IsBlank(path))
        return false;
    PipeFileReader file(path);
    PipeFileLoader loader(table);
    TransactionGuard::Run([&] { loader.Load(file, keepRows); });
    return true;
}

} // namespace kivu
