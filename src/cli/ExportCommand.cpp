#include "cli/CliCommon.h"
#include "cli/CliGuard.h"
#include "cli/TerminalPrompter.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionExport.h"
#include "core/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// One line per form on standard error.
class FormLines : public ExportObserver {
public:
    void FormsBegin(int formCount) override { count_ = formCount; }
    void FormBegin(int index, const QString& kodeForm, const QString& namaTable) override {
        std::fprintf(stderr, "[%d/%d] %s %s", index + 1, count_, kodeForm.toLocal8Bit().constData(),
                     namaTable.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    void FormEnd(int, int rowCount) override { std::fprintf(stderr, ": %d baris\n", rowCount); }

private:
    int count_ = 0;
};

} // namespace

// kivu-cli export: Export All into the given folder.
int RunExportCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() << "folder", {"yes"});
    if (!o.error.isEmpty() || !o.has("folder")) {
        std::fprintf(stderr,
                     "%s\npemakaian: kivu-cli export --folder FOLDER [--yes] [--ini FILE] [--profile 1..25] "
                     "[--user NAMA] [--date YYYY-MM-DD]\n"
                     "  kata sandi dari variabel lingkungan KIVU_PASSWORD, atau dari terminal\n",
                     (o.error.isEmpty() ? QString("opsi --folder wajib diisi") : o.error).toLocal8Bit().constData());
        return CliUsage;
    }
    const QString folder = QFileInfo(o.value("folder")).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "Folder tidak ditemukan: %s\n",
                     QDir::toNativeSeparators(folder).toLocal8Bit().constData());
        return CliUsage;
    }
    CliGuard guard;
    TerminalPrompter prompter;
    prompter.SetAssumeYes(o.has("yes"));
    prompter.SetFolder(folder);
    CliSession session;
    if (const int status = session.Open(o); status != CliOk)
        return guard.Status(status);
    try {
        const ConsolePeriod p = ConsolePeriod::Read();
        FormLines lines;
        SubmissionExport run({p.kodeSektorLjk, p.kodeLjk, p.perTgl}, &lines);
        run.SetProblemLimit(0); // the terminal gets every value that refused the export
        return guard.Status(run.Run(folder) == SubmissionExport::Outcome::Complete ? CliOk : CliFailed);
    } catch (const KivuError& e) {
        std::fprintf(stderr, "%s\n", TerminalText(e.message()).toLocal8Bit().constData());
        return guard.Status(CliFailed);
    }
}
