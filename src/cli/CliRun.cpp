/*
 * Puts the set-up and clean-up that logged-in commands share around an action handed in by the
 * caller. FolderOption runs before that frame, so a bad folder is refused without a login.
 * FormProgressLines writes to standard error, which leaves standard output to the command's
 * results.
 */
#include "cli/CliRun.h"

#include "cli/CliCommands.h"
#include "cli/CliGuard.h"
#include "cli/TerminalPrompter.h"
#include "core/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace kivu {

int RunLoggedIn(const CliOptions& options, const std::function<int()>& action, const QString& folder) {
    CliGuard guard; // a signal ends the run through the same cleanup as a failure
    TerminalPrompter prompter;
    prompter.SetAssumeYes(options.has("yes"));
    prompter.SetFolder(folder);
    CliSession session;
    // Open has already printed its reason. A signal during the password wait replaces its status,
    // so SIGINT (2) gives 130.
    if (const int status = session.Open(options); status != CliOk)
        return guard.Status(status);
    try {
        return guard.Status(action());
    } catch (const KivuError& e) {
        PrintError(e.message());
        return guard.Status(CliFailed);
    }
}

int FolderOption(const CliOptions& o, const QString& command, QString& folder) {
    if (!o.error.isEmpty() || !o.has("folder"))
        return UsageError(o.error.isEmpty() ? QString("opsi --folder wajib diisi") : o.error, CommandUsage(command));
    folder = QFileInfo(o.value("folder")).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        // The command line was well formed, so the usage text is left out, though the status is
        // still CliUsage.
        std::fprintf(stderr, "Folder tidak ditemukan: %s\n",
                     QDir::toNativeSeparators(folder).toLocal8Bit().constData());
        return CliUsage;
    }
    return CliOk;
}

void FormProgressLines::FormBegin(int index, const QString& kodeForm, const QString& namaTable) {
    // The index counts from 0: index 0 of 12 shows as [1/12].
    std::fprintf(stderr, "[%d/%d] %s %s%s", index + 1, count_, kodeForm.toLocal8Bit().constData(),
                 namaTable.toLocal8Bit().constData(), rowCounts_ ? "" : "\n");
    std::fflush(stderr);
}

void FormProgressLines::FormEnd(int index, int rowCount) {
    Q_UNUSED(index);
    if (rowCounts_)
        std::fprintf(stderr, ": %d baris\n", rowCount);
}

} // namespace kivu
