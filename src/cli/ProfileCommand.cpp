/*
 * Edits and lists the connection profiles of an INI file without logging in to the database.
 * RunProfileCommand picks the action by the first word; each action parses its own options, has
 * optionProblem check the values given, and tests for itself which ones it requires. Only then
 * does it open ConnectionProfiles and, where a password is needed, ask for it. Failed writes end
 * in failed(), which prints the reason.
 */
#include "cli/CliCommands.h"
#include "cli/CliCommon.h"
#include "cli/TerminalPrompter.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "db/ConnectionSecurity.h"
#include "login/logic/ConnectionProfiles.h"

#include <QFileInfo>
#include <cstdio>

namespace kivu {

// kivu-cli profile: the connection profiles of an INI file, through the class Program settings uses.
//   profile --ini FILE --slot N ...   writes one profile into the given slot
//   profile list --ini FILE           slot, name, host, port and database of every named slot
//   profile new --ini FILE ...        adds a profile in the next free slot, as "New" does
//   profile delete --ini FILE --slot N [--yes]   removes it and moves the later slots down, as "Delete" does
namespace {

// An empty problem, as when a required option is merely missing, prints the usage text alone.
int usage(const QString& problem) {
    return UsageError(problem, CommandUsage("profile"));
}

// 0 stands for no usable slot, whether the option is missing, not a number or out of range: "7"
// gives 7, "0" and "abc" give 0. Callers must test for it before they touch a profile.
int slotOf(const CliOptions& o) {
    bool ok = false;
    const int slot = o.value("slot").toInt(&ok);
    return ok && slot >= 1 && slot <= ConnectionProfiles::kSlots ? slot : 0;
}

// Option values that would write a profile nobody can use, or write somewhere that is no INI file.
QString optionProblem(const CliOptions& o) {
    // Only options that were given are judged here; an empty result does not mean that the
    // required ones are present.
    if (!o.error.isEmpty())
        return o.error;
    // A line break would write keys or sections of its own into the INI file.
    for (const QString& name : o.values.keys())
        if (o.value(name).contains('\r') || o.value(name).contains('\n'))
            return "opsi --" + name + " tidak boleh berisi ganti baris (CR/LF)";
    if (o.has("port") && !ParsePort(o.value("port")))
        return "opsi --port memerlukan nomor port 1..65535";
    if (o.has("ssl-mode")) {
        TlsSettings::Mode mode;
        if (IsBlank(o.value("ssl-mode")) || !TlsSettings::ParseMode(o.value("ssl-mode"), {}, mode))
            return "opsi --ssl-mode memerlukan salah satu dari " + TlsSettings::ModeNames().join(", ");
        // Checking the server's certificate against a CA needs the CA's file, so this mode is
        // refused without one.
        if (mode == TlsSettings::Mode::VerifyCa && !o.has("ssl-ca"))
            return "opsi --ssl-mode VERIFY_CA memerlukan --ssl-ca FILE";
    }
    for (const char* name : {"ssl-ca", "ssl-cert", "ssl-key"}) {
        if (!o.has(name))
            continue;
        const QFileInfo file(o.value(name));
        if (!file.isFile() || !file.isReadable())
            return QString("opsi --%1: berkas '%2' tidak ada atau tidak dapat dibaca").arg(name, o.value(name));
        // The absolute name is tested because putTls stores that one. With --ssl-ca ca.pem, a ';'
        // in the current folder's name is therefore refused as well.
        if (file.absoluteFilePath().contains(';'))
            return QString("opsi --%1: nama berkas tidak boleh berisi ';'").arg(name);
    }
    // The INI file may still be missing, so the first profile can be written to a new file. The
    // same allowance holds for list and delete, which share this check.
    if (o.has("ini"))
        return IniPathProblem(o.value("ini"), true);
    return {};
}

// Shared by the two actions that write a profile; list and delete do not accept these options.
const QStringList kTlsOptions{"ssl-mode", "ssl-ca", "ssl-cert", "ssl-key"};

// The profile's TLS keys from the options: files by their absolute name, since the program may run elsewhere.
void putTls(const CliOptions& o, ProfileInput& p) {
    // Stored in one spelling: " verify_ca " becomes VERIFY_CA. Without the option the mode is an
    // empty string, as are the file names below.
    p.sslMode = o.value("ssl-mode").trimmed().toUpper();
    auto path = [&](const char* name) {
        return o.has(name) ? QFileInfo(o.value(name)).absoluteFilePath() : QString();
    };
    p.sslCa = path("ssl-ca");
    p.sslCert = path("ssl-cert");
    p.sslKey = path("ssl-key");
}

int failed(const QString& ini, const QString& reason) {
    PrintError(IniWriteFailedMessage(ini, reason));
    return CliFailed;
}

int writeSlot(const QStringList& args) {
    const CliOptions o = ParseCliOptions(
        args, QStringList{"ini", "slot", "name", "host", "port", "user", "database", "core"} + kTlsOptions, {});
    const int slot = slotOf(o);
    const QString problem = optionProblem(o);
    if (!problem.isEmpty() || !o.has("ini") || slot == 0 || !o.has("name") || !o.has("database"))
        return usage(problem);
    // Asked only after every option has passed, so nobody types a password for a command that is
    // then refused.
    const QString password = ReadSecret("KIVU_DB_PASSWORD", "Kata sandi akun database: ");
    ConnectionProfiles profiles(o.value("ini"));
    // Serves only to carry the TLS values from putTls to the keys below.
    ProfileInput tls;
    putTls(o, tls);
    // Every key is passed, given or not, so this is no partial update: running it again on a slot
    // without --port hands over 3306, not the port stored earlier. Account and password are
    // encrypted here, before they are handed over. Without --core the core database is the same as
    // --database.
    const bool ok = profiles.WriteKeys(slot, {{"Name", o.value("name")},
                                              {"Host", o.value("host", "localhost")},
                                              {"Port", o.value("port", "3306")},
                                              {"UserName", EncryptText(o.value("user", "root"))},
                                              {"Password", EncryptText(password)},
                                              {"DatabaseName", o.value("database")},
                                              {"DatabaseCore", o.value("core", o.value("database"))},
                                              {"SslMode", tls.sslMode},
                                              {"SslCa", tls.sslCa},
                                              {"SslCert", tls.sslCert},
                                              {"SslKey", tls.sslKey}});
    return ok ? CliOk : failed(o.value("ini"), profiles.Error());
}

int list(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, {"ini"}, {});
    const QString problem = optionProblem(o);
    if (!problem.isEmpty() || !o.has("ini"))
        return usage(problem);
    const ConnectionProfiles profiles(o.value("ini"));
    for (const ProfileEntry& e : profiles.List()) {
        // Both tests are needed: a profile whose stored name happens to equal the placeholder is
        // still listed.
        if (e.name == ConnectionProfiles::kEmptyEntry && IsBlank(profiles.Value(e.slot, "Name")))
            continue; // the login's placeholder is no profile
        // Keys that are absent show these fallback values, so a line has five fields either way.
        const QStringList fields{ZeroPad(e.slot, 2), e.name, profiles.Value(e.slot, "Host", "localhost"),
                                 profiles.Value(e.slot, "Port", "3306"),
                                 profiles.Value(e.slot, "DatabaseName", "kivu")};
        std::printf("%s\n", fields.join('\t').toLocal8Bit().constData());
    }
    return CliOk;
}

int add(const QStringList& args) {
    const CliOptions o = ParseCliOptions(
        args, QStringList{"ini", "name", "host", "port", "user", "database", "core", "id", "vpn"} + kTlsOptions,
        {"online"});
    const QString problem = optionProblem(o);
    if (!problem.isEmpty() || !o.has("ini") || IsBlank(o.value("name")) || !o.has("database"))
        return usage(problem);
    ConnectionProfiles profiles(o.value("ini"));
    // The slot is looked for before the password is asked, so a full file fails at once; 0 means
    // that none is free.
    const int slot = profiles.NextFreeSlot();
    if (slot == 0) {
        PrintError("Profil koneksi baru tidak dapat dibuat: slot terakhir " +
                   ConnectionProfiles::Section(ConnectionProfiles::kSlots) + " sudah terpakai.");
        return CliFailed;
    }
    ProfileInput p;
    p.name = o.value("name");
    p.host = o.value("host", "localhost");
    p.port = o.value("port", "3306");
    // Unlike writeSlot, which falls back to root, this leaves the account empty when --user is
    // missing.
    p.account = o.value("user");
    p.password = ReadSecret("KIVU_DB_PASSWORD", "Kata sandi akun database: ");
    p.databaseName = o.value("database");
    p.databaseCore = o.value("core", o.value("database"));
    p.id = o.value("id", "HO");
    p.hostVpn = o.value("vpn");
    p.online = o.has("online");
    putTls(o, p);
    if (!profiles.Store(slot, p, false))
        return failed(o.value("ini"), profiles.Error());
    // The chosen slot goes to standard output, where a script can pick it up; the notice below
    // goes to standard error.
    std::printf("%s\t%s\n", ZeroPad(slot, 2).toLocal8Bit().constData(), p.name.toLocal8Bit().constData());
    // With MaxKoneksi 10, a profile stored in slot 11 brings this notice. It is saved all the same
    // and the status stays CliOk.
    if (slot > profiles.MaxKoneksi())
        PrintError("Slot " + ZeroPad(slot, 2) + " berada di luar MaxKoneksi (" +
                   QString::number(profiles.MaxKoneksi()) +
                   "): Program Setting tidak menampilkannya, daftar koneksi Login menampilkannya.");
    return CliOk;
}

int remove(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, {"ini", "slot"}, {"yes"});
    const int slot = slotOf(o);
    const QString problem = optionProblem(o);
    if (!problem.isEmpty() || !o.has("ini") || slot == 0)
        return usage(problem);
    ConnectionProfiles profiles(o.value("ini"));
    // Read before the deletion, since afterwards the slot may hold the next profile. A slot
    // without a name is asked about by its section name.
    const QString name = profiles.Value(slot, "Name", ConnectionProfiles::Section(slot));
    // Made here because this command does not go through RunLoggedIn, which sets up the prompter
    // for others.
    TerminalPrompter prompter;
    prompter.SetAssumeYes(o.has("yes"));
    if (!ShowMsg(3, "Yakin menghapus koneksi " + name + " ?"))
        return CliFailed;
    // Later slots move down, so several deletions should go from the highest slot to the lowest:
    // once 3 is gone, the old 5 is 4.
    return profiles.Delete(slot) ? CliOk : failed(o.value("ini"), profiles.Error());
}

} // namespace

// With no arguments value(0) is an empty string, so the call reaches writeSlot and ends in the
// usage text. An unknown word gets there too and is refused by the option parser, which takes no
// positional words; that is also why mid(1) drops the known ones.
int RunProfileCommand(const QStringList& args) {
    const QString sub = args.value(0);
    if (sub == "list")
        return list(args.mid(1));
    if (sub == "new")
        return add(args.mid(1));
    if (sub == "delete")
        return remove(args.mid(1));
    return writeSlot(args);
}

} // namespace kivu
