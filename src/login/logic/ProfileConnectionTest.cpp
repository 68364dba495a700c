/*
 * Tries one set of MySQL settings on a connection whose name belongs to this object alone. A run
 * closes the previous attempt, checks port and TLS settings before any network traffic, then opens
 * the connection and enforces the TLS rules on it. Unusable input raises ConversionError, while a
 * refused connection returns false and leaves its reason in lastError_.
 */
#include "login/logic/ProfileConnectionTest.h"

#include "core/Cipher.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/TextUtils.h"
#include "db/ConnectionSecurity.h"
#include "db/Tdm_bpr1.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace kivu {

namespace {

int nextId = 0;

// Typed text wins and is returned untrimmed. A blank field falls back to the deciphered INI entry;
// without a section or a stored value the blank itself is returned, so nothing blank is
// deciphered.
QString storedOr(const QString& typed, const ProfileConnectionTest::Settings& s, const char* key) {
    if (!IsBlank(typed) || s.section.isEmpty())
        return typed;
    const QString stored = IniReadString(s.iniFile, s.section, key, "");
    return IsBlank(stored) ? typed : DecryptText(stored);
}

} // namespace

// The counter keeps names distinct (MyConTest_1, MyConTest_2), because addDatabase replaces an
// existing connection of the same name.
ProfileConnectionTest::ProfileConnectionTest() : name_("MyConTest_" + QString::number(++nextId)) {
    QSqlDatabase::addDatabase("QMYSQL", name_);
}

ProfileConnectionTest::~ProfileConnectionTest() {
    {
        // The handle must go out of scope before removeDatabase, since Qt warns about a connection
        // still in use. Passing false fetches it without opening it.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool ProfileConnectionTest::IsOpen() const {
    return QSqlDatabase::database(name_, false).isOpen();
}

bool ProfileConnectionTest::Run(const Settings& s) {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    // Closing and clearing come before the checks, so a run that throws leaves no result of an
    // earlier one behind.
    db.close();
    lastError_.clear();
    cipher_.clear();
    bool ok = false;
    const int port = s.port.trimmed().toInt(&ok);
    // Surrounding spaces are accepted: " 3306 " passes, while "", "0" and "65536" are refused.
    if (!ok || port < 1 || port > 65535)
        throw ConversionError("Port harus diisi angka...!");
    TlsSettings tls;
    if (!TlsSettings::ParseMode(s.sslMode, s.host, tls.mode))
        throw ConversionError("Mode TLS harus salah satu dari " + TlsSettings::ModeNames().join(", ") + "...!");
    tls.ca = s.sslCa.trimmed();
    tls.cert = s.sslCert.trimmed();
    tls.key = s.sslKey.trimmed();
    if (const QString problem = tls.Problem(); !problem.isEmpty())
        throw ConversionError(problem);
    db.setHostName(s.host);
    db.setDatabaseName(s.database);
    db.setPort(port);
    db.setUserName(storedOr(s.account, s, "UserName"));
    db.setPassword(storedOr(s.password, s, "Password"));
    const QString tlsOptions = tls.ConnectOptions();
    db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=30;CLIENT_COMPRESS=1" +
                         (tlsOptions.isEmpty() ? QString() : ";" + tlsOptions));
    if (db.open()) {
        try {
            // Enforcement needs an open session. Its DbError becomes an ordinary failed run here
            // instead of reaching the caller.
            EnforceTls(db, tls);
        } catch (const DbError& e) {
            lastError_ = e.message();
            return false;
        }
        cipher_ = SessionCipher(db);
        return true;
    }
    // The server's own reason (wrong password, unknown host...) without the driver's English preamble.
    const QSqlError e = db.lastError();
    lastError_ = (e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText()).trimmed();
    return false;
}

} // namespace kivu
