/*
 * Saves, lists and restores the weekly archives from the command line. The first word picks the
 * action, which decides the options that are accepted; these are checked in full before the login.
 * Inside the logged-in callback, list only queries, save and status must first pass WeeklyOrder,
 * and the restores need a recorded archive and a confirmation. The changes that ArchivePoints
 * collected are printed last, and its outcome becomes the exit status.
 */
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "console/logic/ArchiveListQuery.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/WeeklyOrder.h"
#include "db/Tdm_bpr1.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cstdio>

namespace kivu {

namespace {

// Eight digits alone are not enough: 31022026 fits the pattern but is refused, since February has
// no 31st. The pattern in turn fixes the length and bars signs and spaces.
bool validCode(const QString& code) {
    static const QRegularExpression digits("^[0-9]{8}$");
    return digits.match(code).hasMatch() && QDate::fromString(code, "ddMMyyyy").isValid();
}

// Dates are told apart by the stored type, so a date-time keeps its clock part and a plain date
// does not gain one. NULL becomes an empty field, which keeps the tab-separated columns in place.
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
    // The fields are printed in the heading's order, not the query's: the sixth one (index 5) goes
    // second, right after the archive code.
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
        return UsageError(args.isEmpty() ? QString("perintah archive memerlukan tindakan")
                                         : "tindakan tidak dikenal: " + args.first(),
                          CommandUsage("archive"));
    const QString action = args.first();
    const bool restore = action.startsWith("restore");
    // The names grow with the action, so an option of another action is refused as unknown: --code
    // works only with the restores and --search only with list.
    QStringList valueNames = LoginOptionNames();
    if (restore)
        valueNames << "code";
    if (action == "list")
        valueNames << "search";
    // The action word is cut off first, because the parser takes any word without "--" for an
    // error. The list asks nothing and so does not know --yes.
    const CliOptions o =
        ParseCliOptions(args.mid(1), valueNames, action == "list" ? QStringList{} : QStringList{"yes"});
    if (!o.error.isEmpty())
        return UsageError(o.error, CommandUsage("archive"));
    // Checked before the login, so a mistyped code costs neither a password nor a connection.
    if (restore && !validCode(o.value("code")))
        return UsageError("opsi --code memerlukan kode arsip DDMMYYYY", CommandUsage("archive"));

    return RunLoggedIn(o, [&]() -> int {
        if (action == "list")
            return listArchives(o.value("search"));
        FormProgressLines lines;
        ArchivePoints archive(&lines);
        // Nobody answers a retry question in an unattended run: a failing form is given up at once.
        archive.SetAskRetry(!o.has("yes"));
        // Both branches below overwrite this start value; Complete is the one outcome that ends in
        // CliOk.
        ArchivePoints::Outcome outcome = ArchivePoints::Outcome::Declined;
        if (action == "save" || action == "status") {
            const ConsolePeriod p = ConsolePeriod::Read();
            // The console's order: no Save Point before the week's export, no Update Status before its Save Point.
            if (!WeeklyOrder::Check(action == "save" ? WeeklyOrder::Step::SavePoint : WeeklyOrder::Step::UpdateStatus,
                                    p.periodEnd))
                return CliFailed;
            outcome = action == "save" ? archive.SavePoint(p.periodEnd)
                                       : archive.UpdateStatus({p.kodeLjk, p.periodStart, p.periodEnd});
        } else {
            // The archive is looked up before the confirmation, so nobody is asked about a restore
            // that has no archive behind it.
            const std::optional<ArchiveChoice> chosen = ArchivePoints::FindArchive(o.value("code"));
            if (!chosen) {
                PrintError("Kode Arsip " + o.value("code") + " tidak tercatat di kivu_backup_log.");
                return CliFailed;
            }
            const bool asked =
                action == "restore-data" ? ArchivePoints::ConfirmRestoreData() : ArchivePoints::ConfirmRestorePoint();
            if (!asked)
                return CliFailed;
            outcome = action == "restore-data" ? archive.RestoreData(*chosen) : archive.RestorePoint(*chosen);
        }
        // Printed whatever the outcome was, so an incomplete run also lists the changes
        // ArchivePoints holds. The form code is left out, with its space, when a change has none.
        for (const ArchiveChange& c : archive.Changes()) {
            const QString line = (c.kodeForm.isEmpty() ? QString() : c.kodeForm + " ") + c.source + " -> " + c.target +
                                 QString(": %1 baris").arg(c.rows);
            std::printf("%s\n", line.toLocal8Bit().constData());
        }
        return outcome == ArchivePoints::Outcome::Complete ? CliOk : CliFailed;
    });
}

} // namespace kivu
