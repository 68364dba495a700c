#pragma once

#include <QString>
#include <QStringList>

namespace kivu {

// A second connection to the test server, beside the data module's (to kill it, to look from outside).
class SideConnection {
public:
    SideConnection();
    ~SideConnection();
    // Runs a statement; fails the test on error.
    void exec(const QString& sql);
    QString scalar(const QString& sql);

private:
    QString name_;
};

// The server's id of the data module's connection.
QString DataModuleConnectionId();
// Ends the data module's connection from the side, as a server restart or a network cut would.
void KillDataModuleConnection();

// CHECKSUM TABLE of each table of the suite's database, "table=checksum" in the given order.
QStringList Checksums(const QStringList& tables);

// The eleven report tables, their archive tables, the header archive, the archive log and the period row's table.
QStringList ArchiveStateTables();

// An account of its own that may do everything in the suite's database except DELETE on the tables not
// named in `deletable`; while it lives the data module is connected as that account.
class RestrictedAccount {
public:
    explicit RestrictedAccount(const QStringList& deletable = {});
    ~RestrictedAccount();

private:
    QString user_;
};

} // namespace kivu
