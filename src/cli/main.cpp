#include "cli/CliCommon.h"
#include "cli/FillCommand.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
int usage() {
    std::fprintf(stderr, "pemakaian: kivu-cli PERINTAH [opsi]\n"
                         "perintah:\n"
                         "  profile   profil koneksi berkas INI: tulis, list, new, delete\n"
                         "  period    tampilkan kode LJK dan periode laporan\n"
                         "  export    Export All: tulis file laporan ke folder\n"
                         "  fill      Import form dari database core untuk periode laporan\n"
                         "  import    Import All: isi tabel laporan dari file di folder\n"
                         "  archive   Save Point, Update Status, daftar arsip, Restore Data, Restore Point\n"
                         "  check     Periksa data minggu ini sebelum export\n");
    return CliUsage;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == "profile")
        return RunProfileCommand(args);
    if (command == "period")
        return RunPeriodCommand(args);
    if (command == "export")
        return RunExportCommand(args);
    if (command == "fill")
        return RunFillCommand(args);
    if (command == "import")
        return RunImportCommand(args);
    if (command == "archive")
        return RunArchiveCommand(args);
    if (command == "check")
        return RunCheckCommand(args);
    return usage();
}
