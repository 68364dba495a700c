#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionExport.h"
#include "forms/logic/WeekReview.h"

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
            const QList<ReviewFinding> findings = WeekReview(p.tglAwal, p.perTgl).Run();
            for (const ReviewFinding& f : findings)
                PrintError("Temuan: " + WeekReview::Line(f));
            if (strict && WeekReview::SalahCount(findings) > 0) {
                PrintError("Export dibatalkan (--strict): " + QString::number(WeekReview::SalahCount(findings)) +
                           " temuan akan ditolak OJK.");
                return int(CliFailed);
            }
            FormProgressLines lines(true);
            SubmissionExport run({p.kodeSektorLjk, p.kodeLjk, p.perTgl}, &lines);
            run.SetProblemLimit(0); // the terminal gets every value that refused the export
            return run.Run(folder) == SubmissionExport::Outcome::Complete ? int(CliOk) : int(CliFailed);
        },
        folder);
}
