#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kivu {

// A MariaDB server of the test's own, started with extra options (a small packet limit, say) through the project's
// scripts/db-server.sh, with the test account and one database made from database/; stopped and removed at the end.
class PrivateServer {
public:
    explicit PrivateServer(const QString& serverOptions);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Empty when the server runs and holds the database; otherwise what failed.
    const QString& Error() const { return error_; }
    int Port() const { return port_; }
    static QString Database() { return "kivu_sendiri"; }
    // A profile in slot `slot` of the INI file that connects to it as the test account.
    void WriteProfile(const QString& iniFile, int slot) const;

private:
    bool script(const QStringList& args, const QByteArray& input, QByteArray* out = nullptr);

    QTemporaryDir dir_;
    int port_ = 0;
    QString error_;
};

} // namespace kivu
