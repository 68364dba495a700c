/*
 * Turns the TLS keys of a connection profile into options for Qt's MySQL driver and checks the
 * outcome on the live connection. FromProfile reads and validates the keys, ConnectOptions has to
 * be applied before the connection opens, and EnforceTls has to run after it. That last step is
 * needed because, for the same files, the option text is equal for PREFERRED and REQUIRED; only
 * EnforceTls acts on whether encryption is mandatory.
 */
#include "db/ConnectionSecurity.h"

#include "core/Errors.h"
#include "core/Ini.h"
#include "db/Tdm_bpr1.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <mysql.h>

namespace kivu {

const QStringList& TlsSettings::ModeNames() {
    // The position is the enum value: ModeName and ParseMode convert by index, so "REQUIRED" at 2
    // is Mode(2), and reordering either list alone would swap modes.
    static const QStringList names{"DISABLED", "PREFERRED", "REQUIRED", "VERIFY_CA"};
    return names;
}

QString TlsSettings::ModeName(Mode mode) {
    return ModeNames().value(int(mode));
}

bool TlsSettings::IsLocalHost(const QString& host) {
    const QString h = host.trimmed().toLower();
    // A test of the text only, no name is looked up: this machine's own network address counts as
    // remote and so defaults to REQUIRED.
    return h.isEmpty() || h == "localhost" || h.startsWith("127.") || h == "::1" || h == "[::1]" || h.startsWith('/');
}

TlsSettings::Mode TlsSettings::DefaultMode(const QString& host) {
    return IsLocalHost(host) ? Mode::Preferred : Mode::Required;
}

bool TlsSettings::ParseMode(const QString& text, const QString& host, Mode& mode) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty()) {
        mode = DefaultMode(host);
        return true;
    }
    const qsizetype at = ModeNames().indexOf(t);
    // An unknown name leaves mode as the caller had it.
    if (at < 0)
        return false;
    mode = Mode(at);
    return true;
}

TlsSettings TlsSettings::FromProfile(const QString& iniFile, const QString& section, const QString& host) {
    TlsSettings tls;
    const QString mode = IniReadString(iniFile, section, "SslMode", "");
    if (!ParseMode(mode, host, tls.mode))
        throw ConversionError(
            QString("SslMode '%1' pada profil koneksi harus salah satu dari %2...!").arg(mode, ModeNames().join(", ")));
    tls.ca = IniReadString(iniFile, section, "SslCa", "").trimmed();
    tls.cert = IniReadString(iniFile, section, "SslCert", "").trimmed();
    tls.key = IniReadString(iniFile, section, "SslKey", "").trimmed();
    const QString problem = tls.Problem();
    if (!problem.isEmpty())
        throw ConversionError(problem);
    return tls;
}

QString TlsSettings::Problem() const {
    if (mode == Mode::VerifyCa && ca.isEmpty())
        return "Mode TLS VERIFY_CA memerlukan berkas CA (SslCa)...!";
    // The driver's option text separates options with ';'.
    for (const auto& [iniKey, path] : {std::pair{"SslCa", ca}, {"SslCert", cert}, {"SslKey", key}})
        if (path.contains(';'))
            return QString("Nama berkas %1 tidak boleh berisi ';'...!").arg(iniKey);
    return {};
}

QString TlsSettings::ConnectOptions() const {
    if (mode == Mode::Disabled)
        return {};
    QStringList options;
    if (!ca.isEmpty())
        options << "SSL_CA=" + ca;
    if (!cert.isEmpty())
        options << "SSL_CERT=" + cert;
    if (!key.isEmpty())
        options << "SSL_KEY=" + key;
    // Without any file the driver would not ask for TLS at all; the library's default cipher list asks for it
    // without checking the server's certificate.
    if (options.isEmpty())
        options << "SSL_CIPHER=DEFAULT";
    // A CA file ca.pem alone gives "SSL_CA=ca.pem"; the cipher option is added only when no file
    // is named.
    return options.join(';');
}

QString SessionCipher(QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!db.isOpen() || !handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return {};
    // The handle holds the pointer itself, and the cast is valid only for the two type names
    // tested above; another driver's connection reports no cipher.
    MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
    const char* cipher = mysql ? mysql_get_ssl_cipher(mysql) : nullptr;
    return cipher ? QString::fromLatin1(cipher) : QString();
}

void EnforceTls(QSqlDatabase& db, const TlsSettings& tls) {
    // The client library quietly stays in clear when the server offers no TLS.
    if (!tls.Requires() || !SessionCipher(db).isEmpty())
        return;
    // Closed before raising, so the caller is not left with a connection in clear. A cipher that
    // cannot be read is empty too and ends here as well.
    db.close();
    throw DbError("Koneksi ke database ditolak: server tidak menawarkan koneksi terenkripsi (TLS), "
                  "sedangkan profil mewajibkannya (SslMode " +
                      TlsSettings::ModeName(tls.mode) + ").",
                  "2026");
}

} // namespace kivu
