#include "cli/CliCommon.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/TextUtils.h"

#include <cstdio>

// kivu-cli profile: writes one connection profile into an INI file, the account and password enciphered.
int RunProfileCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, {"ini", "slot", "name", "host", "port", "user", "database", "core"}, {});
    bool slotOk = false;
    const int slot = o.value("slot").toInt(&slotOk);
    QString problem = o.error;
    if (problem.isEmpty() && !ParsePort(o.value("port", "3306")))
        problem = "opsi --port memerlukan nomor port 1..65535";
    if (problem.isEmpty() && o.has("ini"))
        problem = IniPathProblem(o.value("ini"), true);
    if (!problem.isEmpty() || !o.has("ini") || !slotOk || slot < 1 || slot > 25 || !o.has("name") ||
        !o.has("database")) {
        std::fprintf(stderr,
                     "%s\npemakaian: kivu-cli profile --ini FILE --slot 1..25 --name NAMA [--host HOST] "
                     "[--port PORT] [--user AKUN] --database SKEMA [--core SKEMA]\n"
                     "  kata sandi akun dari variabel lingkungan KIVU_DB_PASSWORD, atau dari masukan standar\n",
                     problem.toLocal8Bit().constData());
        return CliUsage;
    }
    const QString password = ReadSecret("KIVU_DB_PASSWORD", "Kata sandi akun database: ");
    const QString ini = o.value("ini");
    const QString section = "KONEKSI_" + ZeroPad(slot, 2);
    const QString account = o.value("user", "root");
    bool ok = IniWriteString(ini, section, "Name", o.value("name"));
    ok = ok && IniWriteString(ini, section, "Host", o.value("host", "localhost"));
    ok = ok && IniWriteString(ini, section, "Port", o.value("port", "3306"));
    ok = ok && IniWriteString(ini, section, "UserName", EncryptText(account));
    ok = ok && IniWriteString(ini, section, "Password", EncryptText(password));
    ok = ok && IniWriteString(ini, section, "DatabaseName", o.value("database"));
    ok = ok && IniWriteString(ini, section, "DatabaseCore", o.value("core", o.value("database")));
    if (!ok) {
        std::fprintf(stderr, "Gagal menulis berkas %s\n", ini.toLocal8Bit().constData());
        return CliFailed;
    }
    return CliOk;
}
