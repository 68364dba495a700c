#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "core/Errors.h"
#include "forms/logic/ReferenceList.h"

#include <cstdio>

namespace kivu {

// kivu-cli reference: the bank's code lists (kivu_ref_*) from the regulator's files.
//   reference list                              each code list with its row count
//   reference import --table T --file F [--dry-run]   brings one list to the file, in one transaction
namespace {

int usage(const QString& problem) {
    return UsageError(problem, CommandUsage("reference"));
}

void out(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
}

int list(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames(), {});
    if (!o.error.isEmpty())
        return usage(o.error);
    return RunLoggedIn(o, [] {
        for (const auto& [table, count] : ReferenceList::Tables())
            out(table + "\t" + QString::number(count));
        return CliOk;
    });
}

int import(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() + QStringList{"table", "file"}, {"dry-run", "yes"});
    if (!o.error.isEmpty() || !o.has("table") || !o.has("file"))
        return usage(o.error.isEmpty() ? QString("opsi --table dan --file wajib diisi") : o.error);
    // The file is read whole and checked before anything logs in or changes.
    QList<ReferenceRow> rows;
    try {
        rows = ReferenceList::ReadFile(o.value("file"));
    } catch (const KivuError& e) {
        PrintError(o.value("file") + ": " + e.message());
        return CliFailed;
    }
    const bool dryRun = o.has("dry-run");
    return RunLoggedIn(o, [&] {
        ReferenceList list(o.value("table"));
        const ReferenceImportResult r = list.Import(rows, dryRun);
        out(QString("%1%2: %3 ditambah, %4 diubah, %5 tetap, %6 dihapus")
                .arg(dryRun ? "(uji coba, tidak ada yang diubah) " : "", o.value("table"))
                .arg(r.added)
                .arg(r.changed)
                .arg(r.kept)
                .arg(r.removed));
        for (const QString& code : r.retired)
            PrintError("Kode " + code + " tidak ada di daftar baru tetapi masih dipakai: " +
                       (dryRun ? "akan disimpan" : "disimpan") + " dengan selectable = 0.");
        return r.retired.isEmpty() ? CliOk : CliNotice;
    });
}

} // namespace

int RunReferenceCommand(const QStringList& args) {
    const QString sub = args.value(0);
    if (sub == "list")
        return list(args.mid(1));
    if (sub == "import")
        return import(args.mid(1));
    return usage(sub.isEmpty() ? QString("sebutkan list atau import") : "sub-perintah tidak dikenal: " + sub);
}

} // namespace kivu
