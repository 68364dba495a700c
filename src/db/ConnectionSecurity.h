#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace kivu {

// TLS of a connection profile: INI keys `SslMode`, `SslCa`, `SslCert`, `SslKey` beside the profile's others.
// The modes are those the MySQL client knows: DISABLED (in clear), PREFERRED (encrypted when the server offers
// it), REQUIRED (encrypted or no connection) and VERIFY_CA (required, and the server's certificate must be signed
// by the CA file). A CA file, once given, is always checked. Without `SslMode` a server on this machine is
// PREFERRED and any other REQUIRED.
struct TlsSettings {
    enum class Mode { Disabled, Preferred, Required, VerifyCa };
    Mode mode = Mode::Preferred;
    QString ca, cert, key;

    static const QStringList& ModeNames(); // in Mode order
    static QString ModeName(Mode mode);
    // The mode of `SslMode`'s text (any case); blank: the host's default. False for an unknown text.
    static bool ParseMode(const QString& text, const QString& host, Mode& mode);
    static Mode DefaultMode(const QString& host);
    // 127.x.x.x, ::1, localhost, no host or a socket path.
    static bool IsLocalHost(const QString& host);

    // The profile's TLS keys; a bad mode or file name raises ConversionError naming the key.
    static TlsSettings FromProfile(const QString& iniFile, const QString& section, const QString& host);
    // What makes the settings unusable (VERIFY_CA without a CA file, a ';' in a file name), empty when none.
    QString Problem() const;
    // Qt's MySQL connect options for these settings (empty for DISABLED).
    QString ConnectOptions() const;
    bool Requires() const { return mode == Mode::Required || mode == Mode::VerifyCa; }
};

// The cipher the open connection's session uses; empty when it runs in clear.
QString SessionCipher(QSqlDatabase& db);
// After a connection opened: raises DbError (and closes it) when the settings require TLS and the session runs
// in clear, since the server offered none.
void EnforceTls(QSqlDatabase& db, const TlsSettings& tls);

} // namespace kivu
