#include "cli/FillCommand.h"

#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "core/Errors.h"
#include "db/Tdm_bpr1.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/ReportImport.h"

#include <QSqlQuery>
#include <cstdio>

namespace kivu {

namespace {

void out(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

int usage(const QString& problem) {
    return UsageError(problem, CommandUsage("fill"));
}

// The import's error lines on standard error, as the list window shows them in its memo.
class ErrorLines : public ImportObserver {
public:
    void RowDone(const QString& errorLine) override {
        if (!errorLine.isEmpty())
            PrintError(errorLine);
    }
};

struct Named {
    QString kodeForm;
    QString code; // form code, or the registry's name of a form this program does not know
    const FormDescriptor* descriptor = nullptr;
};

// --all: the registry's forms in kode_form order, as every run-wide action takes them.
QList<Named> registryForms() {
    QList<Named> forms;
    QSqlQuery q = dm_bpr1().Query("SELECT kode_form, nama_form FROM " + Tdm_bpr1::Table("kivu_ref_kode_form") +
                                  " ORDER BY kode_form");
    while (q.next()) {
        const QString kodeForm = q.value(0).toString();
        const CatalogForm* f = FindForm(kodeForm);
        forms << (f ? Named{f->kodeForm, f->code, f->descriptor} : Named{kodeForm, q.value(1).toString(), nullptr});
    }
    return forms;
}

// One form's Import: CliOk when every row of the period went in (or the period has none and the table is empty),
// CliNotice when the period has none but the table still holds another week's rows, CliFailed otherwise.
int fill(const Named& form, const ConsolePeriod& period) {
    const QString name = form.code + (form.descriptor ? " " + form.descriptor->table : QString());
    if (!form.descriptor) {
        out(name + ": form belum tersedia");
        return CliFailed;
    }
    PrintError("== " + name);
    ErrorLines lines;
    const FormDescriptor& d = *form.descriptor;
    ReportImport import(d, d.periodEndOnly ? QDate() : period.periodStart, period.periodEnd, &lines);
    ImportOutcome outcome = ImportOutcome::Declined;
    try {
        outcome = import.Run();
    } catch (const KivuError& e) {
        PrintError(e.message());
        out(name + ": gagal, tabel tidak diubah");
        return CliFailed;
    }
    switch (outcome) {
    case ImportOutcome::Declined:
        out(name + ": dibatalkan");
        return CliFailed;
    case ImportOutcome::NoRows: {
        // Left as it was, the table would send last week's rows again as this week's.
        const qint64 left = dm_bpr1().QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table(d.table)).toLongLong();
        if (left == 0) {
            out(name + ": tidak ada data minggu ini");
            return CliOk;
        }
        out(QString("%1: tidak ada data minggu ini, tabel masih berisi %2 baris minggu lain").arg(name).arg(left));
        return CliNotice;
    }
    case ImportOutcome::Refused:
        out(name + ": ditolak, tabel tidak diubah");
        return CliFailed;
    case ImportOutcome::Complete:
        break;
    }
    out(QString("%1: %2 baris diimpor, %3 baris ditolak").arg(name).arg(import.Imported()).arg(import.Refused()));
    return import.Refused() == 0 ? CliOk : CliFailed;
}

} // namespace

int RunFillCommand(const QStringList& args) {
    // --form may be given more than once; the shared option parser keeps one value per name.
    QStringList names;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] != "--form") {
            rest << args[i];
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].startsWith("--"))
            return usage("opsi --form memerlukan kode form");
        names << args[++i];
    }
    const CliOptions o = ParseCliOptions(rest, LoginOptionNames(), {"all", "yes"});
    if (!o.error.isEmpty())
        return usage(o.error);
    if (names.isEmpty() == !o.has("all"))
        return usage("sebutkan --form KODE atau --all");
    QList<Named> forms;
    for (const QString& n : names) {
        const CatalogForm* f = FindForm(n);
        if (!f)
            return usage("kode form tidak dikenal: " + n);
        forms << Named{f->kodeForm, f->code, f->descriptor};
    }

    return RunLoggedIn(o, [&] {
        const ConsolePeriod period = ConsolePeriod::Read();
        if (o.has("all"))
            forms = registryForms();
        // A failure outweighs something to look at.
        int status = CliOk;
        for (const Named& form : forms) {
            const int formStatus = fill(form, period);
            if (status != CliFailed && formStatus != CliOk)
                status = formStatus;
        }
        return status;
    });
}

} // namespace kivu
