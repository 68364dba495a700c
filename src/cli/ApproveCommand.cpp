/*
 * Shows the approver what the week holds before asking for the approval itself. Option mistakes
 * end the run before any login. The rest happens in the callback given to RunLoggedIn: the period
 * is read, WeekReview counts its findings, and WeekApproval records the second login's approval
 * for the period's end date.
 */
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/WeekApproval.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "forms/logic/WeekReview.h"

#include <cstdio>

namespace kivu {

// kivu-cli approve: the week's review summary, then the approval by a second login with its own password.
int RunApproveCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() + QStringList{"approver"}, {"yes"});
    if (!o.error.isEmpty())
        return UsageError(o.error, CommandUsage("approve"));
    if (IsBlank(o.value("approver")))
        return UsageError("sebutkan --approver NAMA", CommandUsage("approve"));
    const QString approver = o.value("approver").trimmed();
    return RunLoggedIn(o, [&] {
        const ConsolePeriod p = ConsolePeriod::Read();
        WeekReview review(p.periodStart, p.periodEnd);
        review.Run();
        PrintError(QString("Pemeriksaan periode %1 s/d %2: %3 temuan, %4 salah (akan ditolak OJK).")
                       .arg(p.periodStart.toString("dd/MM/yyyy"), p.periodEnd.toString("dd/MM/yyyy"))
                       .arg(review.FoundCount())
                       .arg(review.SalahCount()));
        PrintError(WeekApproval::Status(p.periodEnd, false).Text());
        // Consent is asked before the approver's password is read, so a No ends the run with
        // nothing typed and Approve not called.
        if (!ShowMsg(3, "Setujui data laporan tanggal " + DateTextId(p.periodEnd) + " ?"))
            return int(CliFailed);
        const QString password = ReadSecret("KIVU_APPROVER_PASSWORD", "Password " + approver + ": ");
        // Approve answers with the reason for a refusal; an empty string means the approval went
        // through, and the status is then read again for standard output.
        const QString refusal = WeekApproval::Approve(p.periodEnd, approver, password);
        if (!refusal.isEmpty()) {
            PrintError(refusal);
            return int(CliFailed);
        }
        std::printf("%s\n", WeekApproval::Status(p.periodEnd, false).Text().toUtf8().constData());
        return int(CliOk);
    });
}

} // namespace kivu
