#include "cli/CliCommon.h"
#include "cli/CliGuard.h"
#include "cli/TerminalPrompter.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionImport.h"
#include "core/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Progress per form on standard error.
class ImportLines : public ExportObserver {
public:
    void FormsBegin(int formCount) override { count_ = formCount; }
    void FormBegin(int index, const QString& kodeForm, const QString& namaTable) override {
        std::fprintf(stderr, "[%d/%d] %s %s\n", index + 1, count_, kodeForm.toLocal8Bit().constData(),
                     namaTable.toLocal8Bit().constData());
    }

private:
    int count_ = 0;
};

} // namespace

// kivu-cli import: Import All from the given folder.
int RunImportCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames() << "folder", {"yes"});
    if (!o.error.isEmpty() || !o.has("folder")) {
        std::fprintf(stderr,
                     "%s\npemakaian: kivu-cli import --folder FOLDER [--yes] [--ini FILE] [--profile 1..25] "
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
    CliGuard guard; // a signal ends the run through the same cleanup as a failure
    TerminalPrompter prompter;
    prompter.SetAssumeYes(o.has("yes"));
    prompter.SetFolder(folder);
    CliSession session;
    if (const int status = session.Open(o); status != CliOk)
        return guard.Status(status);
    try {
        const ConsolePeriod p = ConsolePeriod::Read();
        ImportLines lines;
        SubmissionImport run({p.kodeLjk, p.perTgl}, &lines);
        const SubmissionImport::Outcome outcome = run.Run(folder);
        // What changed, once it is committed.
        for (const ImportedForm& f : run.Forms()) {
            QString line = QString("%1 %2: %3 baris").arg(f.kodeForm, f.namaTable).arg(f.rows);
            if (f.refused > 0)
                line += QString(", %1 baris ditolak").arg(f.refused);
            std::printf("%s\n", line.toLocal8Bit().constData());
        }
        return guard.Status(outcome == SubmissionImport::Outcome::Complete ? CliOk : CliFailed);
    } catch (const KivuError& e) {
        std::fprintf(stderr, "%s\n", TerminalText(e.message()).toLocal8Bit().constData());
        return guard.Status(CliFailed);
    }
}
