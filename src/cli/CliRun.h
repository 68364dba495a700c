#pragma once

#include "cli/CliCommon.h"
#include "console/logic/SubmissionExport.h"

#include <functional>

namespace kivu {

// Runs `action` as the logged-in user of `options`, inside one CliGuard (see there): the terminal's prompter
// answers every question with Yes when --yes was given and the folder choice with `folder`. A KivuError of the
// action is printed and ends it with CliFailed. The command's exit status: the login's refusal, or the action's,
// as CliGuard::Status gives it.
int RunLoggedIn(const CliOptions& options, const std::function<int()>& action, const QString& folder = {});

// --folder of a command that reads or writes a folder: its absolute path in `folder` and CliOk, or, with the
// option missing, an unknown option or no such folder, the usage error printed (its usage line names `command`)
// and CliUsage.
int FolderOption(const CliOptions& options, const QString& command, QString& folder);

// "[n/total] code table" on standard error as each form begins; with `rowCounts` the line waits for the form's end
// and closes with its rows (": N baris").
class FormProgressLines : public ExportObserver {
public:
    explicit FormProgressLines(bool rowCounts = false) : rowCounts_(rowCounts) {}

    void FormsBegin(int formCount) override { count_ = formCount; }
    void FormBegin(int index, const QString& kodeForm, const QString& namaTable) override;
    void FormEnd(int index, int rowCount) override;

private:
    bool rowCounts_;
    int count_ = 0;
};

} // namespace kivu
