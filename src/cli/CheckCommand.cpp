/*
 * Runs the week's review and turns its result into an exit status a script can act on. Findings go
 * to standard output as they arrive through the sink, while the counts and the approval status go
 * to standard error, so the output can be piped.
 */
#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/WeekApproval.h"
#include "forms/logic/WeekReview.h"

#include <cstdio>

namespace kivu {

// kivu-cli check: the week's review on standard output, a line (or with --json an object) per finding.
int RunCheckCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames(), {"json"});
    if (!o.error.isEmpty())
        return UsageError(o.error, CommandUsage("check"));
    const bool json = o.has("json");
    return RunLoggedIn(o, [json] {
        const ConsolePeriod p = ConsolePeriod::Read();
        WeekReview review(p.periodStart, p.periodEnd);
        // The sink has to be set before Run, which delivers the findings through it.
        review.SetSink([json](const ReviewFinding& f) {
            std::printf("%s\n", (json ? WeekReview::Json(f) : WeekReview::Line(f)).toUtf8().constData());
        });
        review.Run();
        if (!json)
            std::fprintf(stderr, "%lld temuan, %lld salah\n", review.FoundCount(), review.SalahCount());
        PrintError(WeekApproval::Status(p.periodEnd, false).Text());
        // The graver result wins: three findings with one of them salah give CliRefusable, three
        // with none give CliNotice.
        if (review.SalahCount() > 0)
            return CliRefusable;
        return review.FoundCount() == 0 ? CliOk : CliNotice;
    });
}

} // namespace kivu
