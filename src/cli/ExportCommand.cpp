#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionExport.h"
#include "forms/logic/WeekReview.h"

namespace kivu {

// kivu-cli export: Export All into the given folder. The week's findings go to standard error first; with
// --strict a finding the regulator would refuse keeps the export back.
int RunExportCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() << "folder", {"yes", "strict"});
    QString folder;
    if (const int status = FolderOption(o, "export", folder); status != CliOk)
        return status;
    const bool strict = o.has("strict");
    return RunLoggedIn(
        o,
        [&] {
            const ConsolePeriod p = ConsolePeriod::Read();
            FormProgressLines lines(true);
            SubmissionExport run({p.kodeSektorLjk, p.kodeLjk, p.periodEnd}, &lines);
            run.SetProblemLimit(0); // the terminal gets every value that refused the export
            // The rows are reviewed as they are written; the first findings tell the operator what to look at
            // (kivu-cli check lists them all), before anything is put in place.
            WeekReview review(p.periodStart, p.periodEnd);
            review.SetKeepLimit(20);
            run.SetReview(&review, [&review, strict] {
                WeekReview& r = review;
                for (const ReviewFinding& f : r.Run())
                    PrintError("Temuan: " + WeekReview::Line(f));
                if (const QString more = r.LeftOutLine(); !more.isEmpty())
                    PrintError("Temuan: " + more);
                if (strict && r.SalahCount() > 0) {
                    PrintError("Export dibatalkan (--strict): " + QString::number(r.SalahCount()) +
                               " temuan akan ditolak OJK.");
                    return false;
                }
                return true;
            });
            return run.Run(folder) == SubmissionExport::Outcome::Complete ? int(CliOk) : int(CliFailed);
        },
        folder);
}

} // namespace kivu
