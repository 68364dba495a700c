/*
 * Runs the import of a whole folder for the current period and reports what went in. Progress goes
 * to standard error while the forms run; the summary per form follows on standard output, so a
 * redirect catches only the summary.
 */
#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionImport.h"

#include <cstdio>

namespace kivu {

// kivu-cli import: Import All from the given folder.
int RunImportCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() << "folder", {"yes"});
    QString folder;
    if (const int status = FolderOption(o, "import", folder); status != CliOk)
        return status;
    return RunLoggedIn(
        o,
        [&] {
            const ConsolePeriod p = ConsolePeriod::Read();
            FormProgressLines lines;
            SubmissionImport run({p.kodeLjk, p.periodEnd}, &lines);
            const SubmissionImport::Outcome outcome = run.Run(folder);
            // What changed, once it is committed.
            for (const ImportedForm& f : run.Forms()) {
                QString line = QString("%1 %2: %3 baris").arg(f.kodeForm, f.namaTable).arg(f.rows);
                // The refused count appears only when there is one; the exit status below follows
                // the outcome and does not look at this number.
                if (f.refused > 0)
                    line += QString(", %1 baris ditolak").arg(f.refused);
                std::printf("%s\n", line.toLocal8Bit().constData());
            }
            return outcome == SubmissionImport::Outcome::Complete ? CliOk : CliFailed;
        },
        folder);
}

} // namespace kivu
