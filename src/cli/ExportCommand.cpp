#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionExport.h"

// kivu-cli export: Export All into the given folder.
int RunExportCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() << "folder", {"yes"});
    QString folder;
    if (const int status = FolderOption(o, "export", folder); status != CliOk)
        return status;
    return RunLoggedIn(
        o,
        [&] {
            const ConsolePeriod p = ConsolePeriod::Read();
            FormProgressLines lines(true);
            SubmissionExport run({p.kodeSektorLjk, p.kodeLjk, p.perTgl}, &lines);
            run.SetProblemLimit(0); // the terminal gets every value that refused the export
            return run.Run(folder) == SubmissionExport::Outcome::Complete ? CliOk : CliFailed;
        },
        folder);
}
