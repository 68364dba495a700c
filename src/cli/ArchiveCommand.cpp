#include "cli/CliCommon.h"
#include "cli/CliGuard.h"
#include "cli/TerminalPrompter.h"
#include "console/logic/ArchiveListQuery.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/ConsolePeriod.h"
#include "core/Errors.h"
#include "db/Tdm_bpr1.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cstdio>

namespace {

const char* kUsage = "pemakaian: kivu-cli archive save|status [--yes] [opsi login]\n"
                     "           kivu-cli archive list [--search TEKS] [opsi login]\n"
                     "           kivu-cli archive restore-data|restore-point --code DDMMYYYY [--yes] [opsi login]\n"
                     "  opsi login: [--ini FILE] [--profile 1..25] [--user NAMA] [--date YYYY-MM-DD]\n"
                     "  --yes menjawab Ya pada konfirmasi; form yang gagal langsung dibatalkan tanpa ditanya ulang\n";

int usage(const QString& error) {
    std::fprintf(stderr, "%s\n%s", error.toLocal8Bit().constData(), kUsage);
    return CliUsage;
}

void printErr(const QString& text) {
    std::fprintf(stderr, "%s\n", TerminalText(text).toLocal8Bit().constData());
}

// Progress per form on standard error.
class ArchiveLines : public ExportObserver {
public:
    void FormsBegin(int formCount) override { count_ = formCount; }
    void FormBegin(int index, const QString& kodeForm, const QString& namaTable) override {
        std::fprintf(stderr, "[%d/%d] %s %s\n", index + 1, count_, kodeForm.toLocal8Bit().constData(),
                     namaTable.toLocal8Bit().constData());
    }

private:
    int count_ = 0;
};

bool validCode(const QString& code) {
    static const QRegularExpression digits("^[0-9]{8}$");
    return digits.match(code).hasMatch() && QDate::fromString(code, "ddMMyyyy").isValid();
}

QString cell(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString("dd/MM/yyyy");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString("dd/MM/yyyy HH:mm:ss");
    return v.toString();
}

int listArchives(const QString& search) {
    const ArchiveListQuery q = ArchiveListQuery::For(search);
    QSqlQuery rows = dm_bpr1().Query(q.sql, q.values);
    std::printf("Kode Arsip\tTgl Awal\tTgl Laporan\tCreate by\tLast Created\tLast Update\n");
    while (rows.next())
        std::printf("%s\n", QStringList{cell(rows.value(0)), cell(rows.value(5)), cell(rows.value(1)),
                                        cell(rows.value(2)), cell(rows.value(3)), cell(rows.value(4))}
                                .join('\t')
                                .toLocal8Bit()
                                .constData());
    return CliOk;
}

} // namespace

// kivu-cli archive: Save Point, Update Status, the archive list and the two restores.
int RunArchiveCommand(const QStringList& args) {
    const QStringList actions{"save", "status", "list", "restore-data", "restore-point"};
    if (args.isEmpty() || !actions.contains(args.first()))
        return usage(args.isEmpty() ? QString("perintah archive memerlukan tindakan")
                                    : "tindakan tidak dikenal: " + args.first());
    const QString action = args.first();
    const bool restore = action.startsWith("restore");
    QStringList valueNames = LoginOptionNames();
    if (restore)
        valueNames << "code";
    if (action == "list")
        valueNames << "search";
    const CliOptions o =
        ParseCliOptions(args.mid(1), valueNames, action == "list" ? QStringList{} : QStringList{"yes"});
    if (!o.error.isEmpty())
        return usage(o.error);
    if (restore && !validCode(o.value("code")))
        return usage("opsi --code memerlukan kode arsip DDMMYYYY");

    CliGuard guard; // a signal ends the run through the same cleanup as a failure
    TerminalPrompter prompter;
    prompter.SetAssumeYes(o.has("yes"));
    CliSession session;
    if (const int status = session.Open(o); status != CliOk)
        return guard.Status(status);
    try {
        if (action == "list")
            return guard.Status(listArchives(o.value("search")));
        ArchiveLines lines;
        ArchivePoints archive(&lines);
        // Nobody answers a retry question in an unattended run: a failing form is given up at once.
        archive.SetAskRetry(!o.has("yes"));
        ArchivePoints::Outcome outcome = ArchivePoints::Outcome::Declined;
        if (action == "save" || action == "status") {
            const ConsolePeriod p = ConsolePeriod::Read();
            outcome =
                action == "save" ? archive.SavePoint(p.perTgl) : archive.UpdateStatus({p.kodeLjk, p.tglAwal, p.perTgl});
        } else {
            const std::optional<ArchiveChoice> chosen = ArchivePoints::FindArchive(o.value("code"));
            if (!chosen) {
                printErr("Kode Arsip " + o.value("code") + " tidak tercatat di kivu_backup_log.");
                return guard.Status(CliFailed);
            }
            const bool asked =
                action == "restore-data" ? ArchivePoints::ConfirmRestoreData() : ArchivePoints::ConfirmRestorePoint();
            if (!asked)
                return guard.Status(CliFailed);
            outcome = action == "restore-data" ? archive.RestoreData(*chosen) : archive.RestorePoint(*chosen);
        }
        for (const ArchiveChange& c : archive.Changes()) {
            const QString line = (c.kodeForm.isEmpty() ? QString() : c.kodeForm + " ") + c.source + " -> " + c.target +
                                 QString(": %1 baris").arg(c.rows);
            std::printf("%s\n", line.toLocal8Bit().constData());
        }
        return guard.Status(outcome == ArchivePoints::Outcome::Complete ? CliOk : CliFailed);
    } catch (const KivuError& e) {
        printErr(e.message());
        return guard.Status(CliFailed);
    }
}
