/*
 * Holds the table of kivu-cli's commands and sends a command line to the right one. RunCli takes
 * the first word, answers help and version requests itself, and otherwise looks the word up in
 * CliCommands() and calls that row's runner with the remaining words. The help texts are put
 * together from the same rows plus three shared blocks: login options, environment and exit
 * statuses. Requested help goes to standard output with CliOk, usage errors to standard error with
 * CliUsage.
 */
#include "cli/CliCommands.h"

#include "cli/CliCommon.h"
#include "cli/FillCommand.h"
#include "core/Machine.h"

#include <algorithm>
#include <cstdio>

namespace kivu {

namespace {

// The text must keep the heading "opsi login:" exactly as it is, because OverallUsage searches for
// it to insert the names of the commands that log in.
const char* kLoginOptions =
    "opsi login:\n"
    "  --ini FILE        berkas INI (bawaan: kivu.ini di samping kivu-cli, atau di ~/.config/kivu/ bila "
    "folder program tidak dapat ditulisi)\n"
    "  --profile 1..25   slot profil koneksi (bawaan: profil terakhir yang dipakai)\n"
    "  --user NAMA       nama login (bawaan: pengguna terakhir di berkas INI)\n"
    "  --date YYYY-MM-DD tanggal kerja (bawaan: hari setelah tanggal tutup kantor)\n"
    "  --password-file FILE  kata sandi login dari baris pertama FILE; ditolak bila FILE dapat dibaca\n"
    "                    selain pemiliknya (chmod 600)\n";

// Part of each full help text, but not of CommandUsage, which keeps the text after a usage error
// short.
const char* kEnvironment = "variabel lingkungan:\n"
                           "  KIVU_PASSWORD     kata sandi login; tanpa itu dan tanpa --password-file ditanyakan di\n"
                           "                    terminal, atau dibaca satu baris dari masukan standar\n"
                           "  untuk jadwal (cron): --password-file atau masukan standar, bukan variabel lingkungan,\n"
                           "  dengan login tersendiri (tiga kata sandi salah memblokir nama login)\n"
                           "  KIVU_DB_PASSWORD  kata sandi akun database untuk profile; tanpa itu dibaca dari "
                           "masukan standar\n"
                           "  KIVU_APPROVER_PASSWORD  kata sandi penyetuju untuk approve; tanpa itu ditanyakan di "
                           "terminal\n"
                           "  kata sandi tidak pernah diambil dari baris perintah\n";

// These numbers are plain text, not taken from the Cli... constants, so a change of a status has
// to be made here as well. Signals follow the shell's habit: SIGINT is 2 and gives 130, SIGTERM is
// 15 and gives 143.
const char* kExitStatuses =
    "status keluar:\n"
    "  0      selesai lengkap\n"
    "  1      ditolak atau gagal (yang sudah dimulai dibatalkan)\n"
    "  2      pemakaian salah\n"
    "  3      selesai, ada yang perlu dilihat (check: hanya temuan perlu dicek; fill: form tanpa "
    "data minggu ini\n"
    "         yang tabelnya masih berisi baris minggu lain)\n"
    "  4      check menemukan data yang akan ditolak OJK (temuan salah)\n"
    "  128+N  dihentikan oleh sinyal N (130 untuk Ctrl-C, 143 untuk SIGTERM)\n";

// The sub-commands with a help of their own: `kivu-cli profile list --help` tells only how to list.
struct SubcommandHelp {
    // Must equal a name in CliCommands(); RunCli compares it with the word already found there, so
    // a row with another name would not be reached.
    const char* command;
    // Compared only with the first word after the command, so it has to stand directly behind it.
    const char* word;
    // Printed in place of the command's whole usage; the login options, environment and exit
    // statuses are added by RunCli and do not belong in it.
    const char* usage;
};
// A sub-command needs a row only when its help should be narrower than its command's. Without one,
// as with `archive save --help`, the help of the whole command is shown.
const SubcommandHelp kSubcommandHelps[] = {
    {"profile", "list",
     "pemakaian: kivu-cli profile list --ini FILE\n"
     "  satu baris per slot bernama: slot, nama, host, port, database (dipisah TAB; akun tidak pernah ditampilkan)\n"},
    {"profile", "new",
     "pemakaian: kivu-cli profile new --ini FILE --name NAMA [--host HOST] [--port PORT] [--user AKUN] "
     "--database SKEMA [--core SKEMA] [--id ID] [--vpn HOST] [--online] [opsi TLS]\n"
     "  menambah profil di slot kosong berikutnya, seperti New di Program Setting, dan mencetak slotnya\n"},
    {"profile", "delete",
     "pemakaian: kivu-cli profile delete --ini FILE --slot 1..25 [--yes]\n"
     "  menghapus profil dan menggeser slot sesudahnya, seperti Delete di Program Setting\n"},
    {"archive", "list",
     "pemakaian: kivu-cli archive list [--search TEKS] [opsi login]\n"
     "  tanggal laporan yang sudah diarsipkan, seperti daftar arsip menampilkannya; --search mencari kode "
     "DDMMYYYY\n"},
};

// Only these two exact spellings count; a bare "help" is handled apart in RunCli, as a first word.
bool isHelpWord(const QString& arg) {
    return arg == "--help" || arg == "-h";
}

// Returns CliOk so that RunCli can print and end in one statement. The text brings its own line
// ends, as fputs adds none.
int printOut(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return CliOk;
}

// For mistakes made before a command is known, hence the complete overview. Mistakes within a
// command go through UsageError with that command's own usage.
int usageError(const QString& problem) {
    std::fprintf(stderr, "%s\n%s", problem.toLocal8Bit().constData(), OverallUsage().toLocal8Bit().constData());
    return CliUsage;
}

} // namespace

// The list is built on the first call and then kept for the whole run, so the pointers
// FindCliCommand hands out stay valid.
const QList<CliCommand>& CliCommands() {
    // In this file the bool near the end of each row only steers the help: it adds the login
    // options and puts the name into the overview's login list. Whether a command really logs in
    // is up to its runner, so the two must be kept in agreement.
    static const QList<CliCommand> commands{
        {"profile", "profil koneksi berkas INI: tulis, list, new, delete",
         "pemakaian: kivu-cli profile --ini FILE --slot 1..25 --name NAMA [--host HOST] [--port PORT] [--user AKUN] "
         "--database SKEMA [--core SKEMA] [opsi TLS]\n"
         "           kivu-cli profile list --ini FILE\n"
         "           kivu-cli profile new --ini FILE --name NAMA [--host HOST] [--port PORT] [--user AKUN] "
         "--database SKEMA [--core SKEMA] [--id ID] [--vpn HOST] [--online] [opsi TLS]\n"
         "           kivu-cli profile delete --ini FILE --slot 1..25 [--yes]\n"
         "  kata sandi akun dari variabel lingkungan KIVU_DB_PASSWORD, atau dari masukan standar\n"
         "opsi TLS (enkripsi koneksi):\n"
         "  --ssl-mode MODE   DISABLED, PREFERRED (bila server menawarkan), REQUIRED, VERIFY_CA (sertifikat server\n"
         "                    diperiksa dengan --ssl-ca); bawaan: PREFERRED untuk server lokal, REQUIRED untuk "
         "lainnya\n"
         "  --ssl-ca FILE     sertifikat CA (PEM); bila diberikan, sertifikat server selalu diperiksa\n"
         "  --ssl-cert FILE   sertifikat klien (PEM), bila server memintanya\n"
         "  --ssl-key FILE    kunci klien (PEM)\n",
         false, RunProfileCommand},
        {"period", "tampilkan kode LJK dan periode laporan; next: Ganti Periode",
         "pemakaian: kivu-cli period [opsi login]\n"
         "           kivu-cli period next [--yes] [opsi login]\n"
         "  next: Ganti Periode setelah Update Status periode ini (--yes menjawab Ya); keluar 0 hanya bila periode "
         "berpindah, 1 bila ditolak atau gagal\n",
         true, RunPeriodCommand},
        {"export", "Export All: tulis file laporan ke folder",
         "pemakaian: kivu-cli export --folder FOLDER [--yes] [--strict] [opsi login]\n"
         "  temuan pemeriksaan ditulis ke standard error; --strict: temuan yang akan ditolak OJK membatalkan export\n",
         true, RunExportCommand},
        {"fill", "Import form dari database core untuk periode laporan",
         "pemakaian: kivu-cli fill --form KODE [--form KODE ...] | --all [--yes] [opsi login]\n"
         "  KODE: kode form (CR007-A) atau kode registrasi (0001)\n",
         true, RunFillCommand},
        {"import", "Import All: isi tabel laporan dari file di folder",
         "pemakaian: kivu-cli import --folder FOLDER [--yes] [opsi login]\n", true, RunImportCommand},
        {"archive", "Save Point, Update Status, daftar arsip, Restore Data, Restore Point",
         "pemakaian: kivu-cli archive save|status [--yes] [opsi login]\n"
         "           kivu-cli archive list [--search TEKS] [opsi login]\n"
         "           kivu-cli archive restore-data|restore-point --code DDMMYYYY [--yes] [opsi login]\n"
         "  --yes menjawab Ya pada konfirmasi; form yang gagal langsung dibatalkan tanpa ditanya ulang\n",
         true, RunArchiveCommand},
        {"check", "Periksa data minggu ini sebelum export",
         "pemakaian: kivu-cli check [--json] [opsi login]\n"
         "  satu baris per temuan (--json: satu objek JSON per baris) di standard output; TAB dan ganti baris di\n"
         "  dalam nilai ditulis \\t, \\r, \\n (garis miring terbalik: \\\\)\n"
         "  keluar 0 tanpa temuan, 3 bila hanya ada temuan perlu dicek, 4 bila ada temuan salah\n",
         true, RunCheckCommand},
        {"reference", "daftar kode kivu_ref_* bank: list, import dari berkas OJK",
         "pemakaian: kivu-cli reference list [opsi login]\n"
         "           kivu-cli reference import --table kivu_ref_... --file FILE [--dry-run] [opsi login]\n"
         "  FILE: CSV (\",\" atau \";\"), teks dipisah \"|\" atau TAB; kolom kode, keterangan, selectable (pilihan);\n"
         "  UTF-8 atau Windows-1252; satu transaksi per tabel; --dry-run hanya menghitung yang akan ditambah,\n"
         "  diubah, tetap dan dihapus; kode yang tidak ada di berkas tetapi masih dipakai baris laporan disimpan\n"
         "  dengan selectable = 0 dan disebutkan (keluar 3)\n",
         true, RunReferenceCommand},
        {"approve", "Setujui: persetujuan data minggu ini oleh login kedua",
         "pemakaian: kivu-cli approve --approver NAMA [--yes] [opsi login]\n"
         "  ringkasan pemeriksaan di standard error; kata sandi penyetuju dari KIVU_APPROVER_PASSWORD atau terminal\n",
         true, RunApproveCommand},
        {"history", "riwayat perubahan baris laporan, terbaru dahulu",
         "pemakaian: kivu-cli history --form KODE [--key KUNCI] [--since YYYY-MM-DD] [--json] [opsi login]\n"
         "  KUNCI: nilai kunci baris, beberapa kolom dipisah \"|\" (tanggal YYYY-MM-DD)\n"
         "  satu baris per perubahan (--json: satu objek JSON per baris) di standard output\n",
         true, RunHistoryCommand},
    };
    return commands;
}

// The name must match exactly, upper and lower case included. An unknown name gives nullptr, which
// callers have to test before use.
const CliCommand* FindCliCommand(const QString& name) {
    for (const CliCommand& c : CliCommands())
        if (name == c.name)
            return &c;
    return nullptr;
}

QString OverallUsage() {
    QString text = "pemakaian: kivu-cli PERINTAH [opsi]\n"
                   "           kivu-cli PERINTAH --help   atau   kivu-cli help [PERINTAH]\n"
                   "           kivu-cli --version\n"
                   "perintah:\n";
    // Filled in the same pass that writes the command lines, so the login heading names the
    // commands in table order.
    QStringList loginCommands;
    for (const CliCommand& c : CliCommands()) {
        // Nine is the length of "reference", the longest name, so the summaries line up: "fill" is
        // padded with five spaces. A longer name would not be cut but would push its own summary
        // to the right.
        text += QString("  %1 %2\n").arg(QString(c.name).leftJustified(9), c.summary);
        if (c.login)
            loginCommands << c.name;
    }
    // Only a copy of the login text gets the longer heading, such as "opsi login (period, export,
    // ...):"; CommandHelp and CommandUsage go on using the plain one. The profile command is
    // absent from that list because its row says false.
    return text + QString(kLoginOptions).replace("opsi login:", "opsi login (" + loginCommands.join(", ") + "):") +
           kEnvironment + kExitStatuses;
}

// The login options are left out for a command that does not log in, so its help offers nothing it
// would refuse.
QString CommandHelp(const CliCommand& command) {
    return QString(command.usage) + (command.login ? kLoginOptions : "") + kEnvironment + kExitStatuses;
}

// An unknown name falls back to the overview, so the caller gets a usable text even when its name
// is not in the table.
QString CommandUsage(const QString& name) {
    const CliCommand* c = FindCliCommand(name);
    if (!c)
        return OverallUsage();
    return QString(c->usage) + (c->login ? kLoginOptions : "");
}

// Ends in a line break because printOut writes the text as it is.
QString VersionLine() {
    return "kivu-cli " + AppVersion() + "\n";
}

// Works on a copy of the arguments, since takeFirst removes the command word. What is left is what
// a runner receives, so its first element is already an action or an option.
int RunCli(const QStringList& arguments) {
    QStringList args = arguments;
    // Tested before takeFirst, which may not be called on an empty list.
    if (args.isEmpty())
        return usageError("perintah belum disebutkan");
    const QString word = args.takeFirst();
    if (isHelpWord(word))
        return printOut(OverallUsage());
    if (word == "--version")
        return printOut(VersionLine());
    // Only the word right after "help" is looked at; `help archive list` shows the help of the
    // whole archive command.
    if (word == "help") {
        if (args.isEmpty())
            return printOut(OverallUsage());
        const CliCommand* c = FindCliCommand(args.first());
        return c ? printOut(CommandHelp(*c)) : usageError("perintah tidak dikenal: " + args.first());
    }
    const CliCommand* command = FindCliCommand(word);
    // An unknown command is reported before its words are searched for --help, so a mistyped name
    // with --help ends as a usage error rather than as help.
    if (!command)
        return usageError("perintah tidak dikenal: " + word);
    // "--help" anywhere among a command's words asks for its help; none of its options takes such a value.
    if (std::any_of(args.cbegin(), args.cend(), isHelpWord)) {
        // `profile list --ini F --help` finds its row because list is the first word, while
        // `profile --ini F list --help` does not and gets the help of profile. Either way the
        // runner is not called, so asking for help needs no login.
        for (const SubcommandHelp& sub : kSubcommandHelps)
            if (word == sub.command && args.value(0) == sub.word)
                return printOut(QString(sub.usage) + (command->login ? kLoginOptions : "") + kEnvironment +
                                kExitStatuses);
        return printOut(CommandHelp(*command));
    }
    // The runner's result is passed on unchanged as the exit status.
    return command->run(args);
}

} // namespace kivu
