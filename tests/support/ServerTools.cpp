/*
 * Helpers that act on the test server around the data module: a second connection, a way to cut
 * the module's own one, table checksums and an account with fewer rights. They build on a suite
 * that DbSuite has set up, taking its database name, INI file and connection. RestrictedAccount
 * switches the shared data module to another login, so DbSuite's statements also run with those
 * rights until it is destroyed.
 */
#include "ServerTools.h"

#include "ReportTables.h"
#include "TestDatabase.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kivu {

SideConnection::SideConnection() {
    // Qt finds connections by name, and adding one under a name in use replaces the older one. The
    // counter gives side_1, side_2 and so on, so several can live at once.
    static int counter = 0;
    name_ = QString("side_%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", name_);
    db.setHostName(TestServer::host());
    db.setPort(TestServer::port());
    db.setUserName(TestServer::user());
    db.setPassword(TestServer::password());
    db.setDatabaseName(DbSuite::databaseName());
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

SideConnection::~SideConnection() {
    {
        // The block ends the life of this handle before removeDatabase(), which warns when a
        // connection is still in use. The false keeps database() from opening a closed connection
        // again.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

void SideConnection::exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QString SideConnection::scalar(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0).toString();
}

QString DataModuleConnectionId() {
    return DbSuite::scalar("SELECT CONNECTION_ID()");
}

void KillDataModuleConnection() {
    // CONNECTION_ID() answers for the connection that asks, so the id is fetched through the data
    // module before the side connection sends the KILL.
    const QString id = DataModuleConnectionId();
    SideConnection side;
    side.exec("KILL " + id);
}

QStringList Checksums(const QStringList& tables) {
    QStringList out;
    for (const QString& t : tables) {
        QSqlQuery q(dm_bpr1().Connection());
        // Column 1 holds the checksum. The server gives NULL for a table that does not exist,
        // which becomes "table=missing"; a statement that fails adds a test failure and no entry.
        if (!q.exec("CHECKSUM TABLE `" + t + "`") || !q.next()) {
            ADD_FAILURE() << "CHECKSUM TABLE " << t.toStdString() << ": " << q.lastError().text().toStdString();
            continue;
        }
        out << t + "=" + (q.value(1).isNull() ? QString("missing") : q.value(1).toString());
    }
    return out;
}

QStringList ArchiveStateTables() {
    QStringList tables;
    for (const QString& t : ReportTables())
        tables << t << t + "_arsip";
    return tables << "kivu_header"
                  << "kivu_header_arsip"
                  << "kivu_backup_log"
                  << "sistem";
}

RestrictedAccount::RestrictedAccount(const QStringList& deletable) {
    // The process id keeps parallel test runs apart: process 4711 uses kivu_r4711. Two objects
    // alive in one process would share the account.
    user_ = QString("kivu_r%1").arg(QCoreApplication::applicationPid());
    const QString db = DbSuite::databaseName();
    const QString account = "'" + user_ + "'@'127.0.0.1'";
    const QString password = "Rahasia" + user_;
    DbSuite::exec("DROP USER IF EXISTS " + account);
    DbSuite::exec("CREATE USER " + account + " IDENTIFIED BY '" + password + "'");
    // Table grants add to database grants, so DELETE is left out here and given back only for the
    // tables in `deletable`.
    DbSuite::exec("GRANT SELECT, INSERT, UPDATE, CREATE, DROP, ALTER, INDEX, EXECUTE ON `" + db + "`.* TO " + account);
    for (const QString& t : deletable)
        DbSuite::exec("GRANT DELETE ON `" + db + "`.`" + t + "` TO " + account);
    IniWriteString(IniFilePath, "KONEKSI_09", "Host", TestServer::host());
    IniWriteString(IniFilePath, "KONEKSI_09", "Port", QString::number(TestServer::port()));
    IniWriteString(IniFilePath, "KONEKSI_09", "UserName", EncryptText(user_));
    IniWriteString(IniFilePath, "KONEKSI_09", "Password", EncryptText(password));
    IniWriteString(IniFilePath, "KONEKSI_09", "DatabaseName", db);
    // The index counts from 0 and the INI slots from 1, so 8 selects KONEKSI_09. The account had
    // to be made before this point, while the data module was still logged in as the test account.
    SessionProfileIndex = 8;
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(db);
}

RestrictedAccount::~RestrictedAccount() {
    // Back to slot 1, the suite's own profile, before the DROP USER, because the restricted
    // account was not granted the right to drop users.
    SessionProfileIndex = 0;
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(DbSuite::databaseName());
    DbSuite::exec("DROP USER IF EXISTS '" + user_ + "'@'127.0.0.1'");
}

} // namespace kivu
