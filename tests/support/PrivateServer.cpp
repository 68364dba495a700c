/*
 * Starts a database server through scripts/db-server.sh, creates the account and database in it,
 * and has it stopped on destruction. The script's start, client and stop commands all get the same
 * db folder inside one temporary folder, and the port is read back from a file there. The
 * constructor ends at the first step that fails and leaves its text in error_, so a caller checks
 * Error() before it uses Port() or WriteProfile().
 */
#include "PrivateServer.h"

#include "TestDatabase.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace kivu {

// In memory when it can be: creating the tables on disk costs a sync each.
static QString serverParent() {
    const QFileInfo shm("/dev/shm");
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

PrivateServer::PrivateServer(const QString& serverOptions) : dir_(serverParent() + "/kivu-server.XXXXXX") {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KIVU_DB_SERVER_ARGS", serverOptions);
    QProcess start;
    start.setProcessEnvironment(env);
    // The server inherits the script's output: files, so that no pipe stays open behind it.
    start.setStandardOutputFile(dir_.filePath("start.out"));
    start.setStandardErrorFile(dir_.filePath("start.err"));
    start.start(QString(KIVU_SOURCE_DIR) + "/scripts/db-server.sh", {"start", dir_.filePath("db")});
    start.waitForFinished(120000);
    QFile port(dir_.filePath("db/port"));
    // port_ keeps its 0 when the script fails or the file cannot be opened, and toInt() gives 0
    // for text that is no number, so the one test below covers all three.
    if (start.exitCode() == 0 && port.open(QIODevice::ReadOnly))
        port_ = QString::fromLatin1(port.readAll()).trimmed().toInt();
    if (port_ <= 0) {
        QFile err(dir_.filePath("start.err"));
        err.open(QIODevice::ReadOnly);
        error_ = "server did not start: " + QString::fromLocal8Bit(err.readAll());
        return;
    }
    const QByteArray account = "'" + TestServer::user().toUtf8() + "'@'127.0.0.1'";
    const QByteArray setup = "CREATE USER " + account + " IDENTIFIED BY '" + TestServer::password().toUtf8() +
                             "';\nGRANT ALL PRIVILEGES ON *.* TO " + account + ";\nCREATE DATABASE " +
                             Database().toUtf8() + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\n";
    // The setup runs without a database name because it creates the database; the second run names
    // it, and sends the schema ahead of the demo rows.
    if (!script({}, setup) || !script({Database()}, TestServer::scriptsOf("schema") + TestServer::scriptsOf("demo")))
        return;
}

PrivateServer::~PrivateServer() {
    // A destructor's body runs before its members are destroyed, so the folder in dir_ is still
    // there while the script stops the server.
    QProcess stop;
    stop.start(QString(KIVU_SOURCE_DIR) + "/scripts/db-server.sh", {"stop", dir_.filePath("db")});
    stop.waitForFinished(60000);
}

bool PrivateServer::script(const QStringList& args, const QByteArray& input, QByteArray* out) {
    QProcess p;
    p.start(QString(KIVU_SOURCE_DIR) + "/scripts/db-server.sh", QStringList{"client", dir_.filePath("db")} + args);
    p.waitForStarted(10000);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    if (out)
        *out = p.readAllStandardOutput();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    error_ = "client failed: " + QString::fromLocal8Bit(p.readAllStandardError());
    return false;
}

// The name and password are stored through EncryptText(), the other values as plain text.
void PrivateServer::WriteProfile(const QString& iniFile, int slot) const {
    const QString section = "KONEKSI_" + ZeroPad(slot, 2);
    IniWriteString(iniFile, section, "Name", "Sendiri");
    IniWriteString(iniFile, section, "Host", "127.0.0.1");
    IniWriteString(iniFile, section, "Port", QString::number(port_));
    IniWriteString(iniFile, section, "UserName", EncryptText(TestServer::user()));
    IniWriteString(iniFile, section, "Password", EncryptText(TestServer::password()));
    IniWriteString(iniFile, section, "DatabaseName", Database());
    IniWriteString(iniFile, section, "DatabaseCore", Database());
}

} // namespace kivu
