/*
 * Gives each test suite its own database on the server that the environment variables name.
 * DbSuite has TestServer build the database, points the INI file and the session globals at it,
 * connects the data module, and takes all this down after the suite. TestServer works through the
 * mariadb client and needs no data module, while DbSuite's exec() and scalar() use the module's
 * connection and so need SetUpTestSuite() to have succeeded.
 */
#include "TestDatabase.h"

#include "KivuCli.h"
#include "ReportTables.h"

#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace kivu {

// Gives 0 when the variable is unset or not a number; missingEnvironment() reports both cases.
int TestServer::port() {
    return qEnvironmentVariableIntValue("KIVU_TEST_DB_PORT");
}

int TestServer::tlsPort() {
    return qEnvironmentVariableIntValue("KIVU_TEST_TLS_PORT");
}

QString TestServer::tlsCa() {
    return qEnvironmentVariable("KIVU_TEST_TLS_CA");
}

QString TestServer::otherCa() {
    return qEnvironmentVariable("KIVU_TEST_TLS_OTHER_CA");
}

QString TestServer::user() {
    return qEnvironmentVariable("KIVU_TEST_DB_USER");
}

// Names the settings that cannot be used, or returns an empty string. The port must be a number
// from 1 to 65535, but the user and password need only be set, so an empty password passes. A port
// of 70000 with no user set gives "KIVU_TEST_DB_PORT, KIVU_TEST_DB_USER".
QString TestServer::missingEnvironment() {
    QStringList missing;
    bool portOk = false;
    const int p = qEnvironmentVariableIntValue("KIVU_TEST_DB_PORT", &portOk);
    if (!portOk || p < 1 || p > 65535)
        missing << "KIVU_TEST_DB_PORT";
    for (const char* name : {"KIVU_TEST_DB_USER", "KIVU_TEST_DB_PASSWORD"})
        if (!qEnvironmentVariableIsSet(name))
            missing << name;
    return missing.join(", ");
}

QString TestServer::password() {
    return qEnvironmentVariable("KIVU_TEST_DB_PASSWORD");
}

// Without --force the client stops at the first statement that fails, so true means the whole
// script ran. After a false, the statements before the failing one may already have taken effect.
bool TestServer::runScript(const QString& database, const QByteArray& script, QString* error) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MYSQL_PWD", password()); // kept off the command line
    p.setProcessEnvironment(env);
    // The client accepts --no-defaults only as its first argument; it keeps option files on the
    // machine from changing the connection.
    QStringList args{"--no-defaults", "-h", host(), "-P", QString::number(port()), "-u", user(), "--batch"};
    if (!database.isEmpty())
        args << database;
    p.start("mariadb", args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = "cannot start the mariadb client";
        return false;
    }
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(p.readAllStandardError());
    return ok;
}

// Files are joined in name order, so a script can rely on those sorted before it. The added
// newline keeps a last line without a line end from running into the next file.
QByteArray TestServer::scriptsOf(const QString& folder) {
    QByteArray all;
    QDir dir(QString(KIVU_SOURCE_DIR) + "/database/" + folder);
    for (const QString& f : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll() + "\n";
    }
    return all;
}

bool TestServer::runQuery(const QString& sql, QStringList* rows, QString* error) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MYSQL_PWD", password());
    p.setProcessEnvironment(env);
    p.start("mariadb", {"--no-defaults", "-h", host(), "-P", QString::number(port()), "-u", user(), "--batch",
                        "--skip-column-names", "-e", sql});
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    // Batch mode prints one row per line with tabs between columns, so each entry is a whole row.
    // Skipping empty parts drops the piece after the final newline, and would also drop a row that
    // is a single empty text.
    if (rows)
        *rows = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return true;
}

// Drops the database if it exists and builds it again, which is why resetDatabase() can use it
// too. Each step runs only if the one before succeeded, and a failing step leaves its message in
// `error`.
bool TestServer::createDatabase(const QString& name, bool demo, QString* error) {
    const QByteArray create = "DROP DATABASE IF EXISTS `" + name.toLatin1() + "`; CREATE DATABASE `" + name.toLatin1() +
                              "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;";
    if (!runScript({}, create, error))
        return false;
    if (!runScript(name, scriptsOf("schema"), error))
        return false;
    if (!demo)
        return true;
    // ./test.sh loads the demo once into a template database; copying its rows on the server is far quicker
    // than parsing the demo scripts again for every suite.
    const QString tpl = qEnvironmentVariable("KIVU_TEST_TEMPLATE_DB");
    if (tpl.isEmpty())
        return runScript(name, scriptsOf("demo"), error);
    QStringList tables;
    // Views are left out, as they hold no rows of their own to copy.
    if (!runQuery("SELECT table_name FROM information_schema.tables WHERE table_schema = '" + tpl +
                      "' AND table_type = 'BASE TABLE'",
                  &tables, error))
        return false;
    // The tables come in no parent-before-child order, so foreign key checks would reject some of
    // the copies. The setting lasts only for this client's session.
    QByteArray copy = "SET FOREIGN_KEY_CHECKS = 0;\n";
    for (const QString& t : tables) {
        const QByteArray target = "`" + name.toLatin1() + "`.`" + t.toLatin1() + "`";
        // The DELETE clears rows the schema scripts may have put in, which would otherwise clash
        // or double. SELECT * matches columns by position, so the template must have the same
        // table layout as the schema scripts.
        copy += "DELETE FROM " + target + "; INSERT INTO " + target + " SELECT * FROM `" + tpl.toLatin1() + "`.`" +
                t.toLatin1() + "`;\n";
    }
    return runScript(name, copy, error);
}

bool TestServer::dropDatabase(const QString& name) {
    return runScript({}, "DROP DATABASE IF EXISTS `" + name.toLatin1() + "`;");
}

void WriteTestProfile(const QString& iniFile, int slot, const QString& name, const QString& database) {
    const QString section = "KONEKSI_" + ZeroPad(slot, 2);
    IniWriteString(iniFile, section, "Name", name);
    IniWriteString(iniFile, section, "Host", TestServer::host());
    IniWriteString(iniFile, section, "Port", QString::number(TestServer::port()));
    IniWriteString(iniFile, section, "UserName", EncryptText(TestServer::user()));
    IniWriteString(iniFile, section, "Password", EncryptText(TestServer::password()));
    IniWriteString(iniFile, section, "DatabaseName", database);
    IniWriteString(iniFile, section, "DatabaseCore", database);
}

QString DbSuite::dbName_;
std::unique_ptr<QTemporaryDir> DbSuite::folder_;

QString DbSuite::programFolder() {
    return ProgramFolder;
}

void DbSuite::SetUpTestSuite() {
    static int counter = 0;
    // The process id separates parallel runs and the counter the suites within one: the third
    // suite of process 4711 gets t4711_3.
    dbName_ = QString("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    folder_ = std::make_unique<QTemporaryDir>();
    // The paths are set first, because the profile below is written to IniFilePath.
    SetProgramPaths(folder_->path(), folder_->path() + "/kivu.ini");
    WriteTestProfile(IniFilePath, 1, "Test", dbName_);
    QString error;
    // A failed ASSERT returns from this function, so the session is not set up and no connection
    // is tried.
    ASSERT_TRUE(TestServer::createDatabase(dbName_, true, &error)) << error.toStdString();
    // Index 0 stands for slot 1, the profile written above.
    SessionProfileIndex = 0;
    SessionDatabase = dbName_;
    SessionCoreDatabase = dbName_;
    SessionUser = "admin";
    SessionUserId = "1";
    SessionBranchCode = "";
    SessionDate = DayZero();
    try {
        dm_bpr1().Connect();
        dm_bpr1().SetDatabase(dbName_);
    } catch (const KivuError& e) {
        FAIL() << "connect: " << e.message().toStdString();
    }
}

void DbSuite::TearDownTestSuite() {
    // The data module goes first, while its database still exists. The paths are cleared last,
    // since they point into the folder just removed.
    Tdm_bpr1::Destroy();
    TestServer::dropDatabase(dbName_);
    folder_.reset();
    ProgramFolder.clear();
    IniFilePath.clear();
}

void DbSuite::resetDatabase() {
    QString error;
    ASSERT_TRUE(TestServer::createDatabase(dbName_, true, &error)) << error.toStdString();
    // The database was dropped and made anew under the open connection, so the data module is
    // connected and pointed at it again.
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(dbName_);
}

void DbSuite::exec(const QString& sql) {
    QSqlQuery q(dm_bpr1().Connection());
    // ASSERT_TRUE returns from exec() only; the caller goes on with its next statement unless it
    // checks for the fatal failure itself.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QString DbSuite::scalar(const QString& sql) {
    QSqlQuery q(dm_bpr1().Connection());
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    // SQL NULL comes back as a null QString, as does a failed query, but the failed query has also
    // failed the test.
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

void DbSuite::fillDemoWeek() {
    for (const QString& t : ReportTables())
        exec("DELETE FROM " + t);
    // The tool is a separate process that finds the suite's database through the INI file in
    // AdminLogin(). An abnormal end gives -1 and so fails the check below too.
    const CliRun fill = RunKivuCli(QStringList{"fill", "--all", "--yes"} + AdminLogin());
    ASSERT_EQ(fill.exitCode, 0) << fill.err.toStdString();
}

} // namespace kivu
