#include "cli/CliCommands.h"

#include "cli/CliCommon.h"
#include "cli/FillCommand.h"
#include "core/Machine.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* kLoginOptions =
    "opsi login:\n"
    "  --ini FILE        berkas INI (bawaan: kivu.ini di samping kivu-cli, atau di ~/.config/kivu/ bila "
    "folder program tidak dapat ditulisi)\n"
    "  --profile 1..25   slot profil koneksi (bawaan: profil terakhir yang dipakai)\n"
    "  --user NAMA       nama login (bawaan: pengguna terakhir di berkas INI)\n"
    "  --date YYYY-MM-DD tanggal kerja (bawaan: hari setelah tanggal tutup kantor)\n";

const char* kEnvironment = "variabel lingkungan:\n"
                           "  KIVU_PASSWORD     kata sandi login; tanpa itu ditanyakan di terminal\n"
                           "  KIVU_DB_PASSWORD  kata sandi akun database untuk profile; tanpa itu dibaca dari "
                           "masukan standar\n"
                           "  KIVU_APPROVER_PASSWORD  kata sandi penyetuju untuk approve; tanpa itu ditanyakan di "
                           "terminal\n"
                           "  kata sandi tidak pernah diambil dari baris perintah\n";

const char* kExitStatuses = "status keluar:\n"
                            "  0      selesai lengkap\n"
                            "  1      ditolak atau gagal (yang sudah dimulai dibatalkan)\n"
                            "  2      pemakaian salah\n"
                            "  128+N  dihentikan oleh sinyal N (130 untuk Ctrl-C, 143 untuk SIGTERM)\n";

bool isHelpWord(const QString& arg) {
    return arg == "--help" || arg == "-h";
}

int printOut(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return CliOk;
}

int usageError(const QString& problem) {
    std::fprintf(stderr, "%s\n%s", problem.toLocal8Bit().constData(), OverallUsage().toLocal8Bit().constData());
    return CliUsage;
}

} // namespace

const QList<CliCommand>& CliCommands() {
    static const QList<CliCommand> commands{
        {"profile", "profil koneksi berkas INI: tulis, list, new, delete",
         "pemakaian: kivu-cli profile --ini FILE --slot 1..25 --name NAMA [--host HOST] [--port PORT] [--user AKUN] "
         "--database SKEMA [--core SKEMA]\n"
         "           kivu-cli profile list --ini FILE\n"
         "           kivu-cli profile new --ini FILE --name NAMA [--host HOST] [--port PORT] [--user AKUN] "
         "--database SKEMA [--core SKEMA] [--id ID] [--vpn HOST] [--online]\n"
         "           kivu-cli profile delete --ini FILE --slot 1..25 [--yes]\n"
         "  kata sandi akun dari variabel lingkungan KIVU_DB_PASSWORD, atau dari masukan standar\n",
         false, RunProfileCommand},
        {"period", "tampilkan kode LJK dan periode laporan", "pemakaian: kivu-cli period [opsi login]\n", true,
         RunPeriodCommand},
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
         "  satu baris per temuan (--json: satu objek JSON per baris) di standard output\n"
         "  keluar 0 tanpa temuan, 1 bila ada temuan, 2 bila pemakaian salah\n",
         true, RunCheckCommand},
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
    QStringList loginCommands;
    for (const CliCommand& c : CliCommands()) {
        text += QString("  %1 %2\n").arg(QString(c.name).leftJustified(9), c.summary);
        if (c.login)
            loginCommands << c.name;
    }
    return text + QString(kLoginOptions).replace("opsi login:", "opsi login (" + loginCommands.join(", ") + "):") +
           kEnvironment + kExitStatuses;
}

QString CommandHelp(const CliCommand& command) {
    return QString(command.usage) + (command.login ? kLoginOptions : "") + kEnvironment + kExitStatuses;
}

QString CommandUsage(const QString& name) {
    const CliCommand* c = FindCliCommand(name);
    if (!c)
        return OverallUsage();
    return QString(c->usage) + (c->login ? kLoginOptions : "");
}

QString VersionLine() {
    return "kivu-cli " + AppVersion() + "\n";
}

int RunCli(const QStringList& arguments) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usageError("perintah belum disebutkan");
    const QString word = args.takeFirst();
    if (isHelpWord(word))
        return printOut(OverallUsage());
    if (word == "--version")
        return printOut(VersionLine());
    if (word == "help") {
        if (args.isEmpty())
            return printOut(OverallUsage());
        const CliCommand* c = FindCliCommand(args.first());
        return c ? printOut(CommandHelp(*c)) : usageError("perintah tidak dikenal: " + args.first());
    }
    const CliCommand* command = FindCliCommand(word);
    if (!command)
        return usageError("perintah tidak dikenal: " + word);
    // "--help" anywhere among a command's words asks for its help; none of its options takes such a value.
    if (std::any_of(args.cbegin(), args.cend(), isHelpWord))
        return printOut(CommandHelp(*command));
    return command->run(args);
}
