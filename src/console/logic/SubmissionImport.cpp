#include "console/logic/SubmissionImport.h"

#include "console/logic/KodeFormRegistry.h"
#include "console/logic/SubmissionFormat.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "db/PipeFileLoader.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// One form's two files, read before anything changes.
struct Source {
    int index;
    RegisteredForm form;
    PipeFileText txt;
    PipeFileText ready;
    std::unique_ptr<PipeFileLoader> loader;
};

} // namespace

SubmissionImport::SubmissionImport(const ImportRequest& request, ExportObserver* observer)
    : request_(request), observer_(observer) {}

SubmissionImport::Outcome SubmissionImport::Run(const QString& initialFolder) {
    folder_.clear();
    if (!ShowMsg(3, "Pastikan Anda sudah memilih Kode Jenis Laporan dengan benar, Lanjutkan ?"))
        return Outcome::Declined;
    const QString folder = CurrentPrompter().ChooseFolder(SubmissionExport::FolderCaption(), initialFolder);
    if (folder.isEmpty())
        return Outcome::Declined;
    return LoadAll(folder);
}

SubmissionImport::Outcome SubmissionImport::fail(const QString& kodeForm, const QString& detail) {
    const QString head =
        kodeForm.isEmpty() ? "Proses Import GAGAL...!" : "Proses Import Form " + kodeForm + " GAGAL...!";
    ShowMsg(2, head + "\r\n" + detail + "\r\nTidak ada data yang berubah.");
    return Outcome::Failed;
}

QString SubmissionImport::RefusedLinesMessage(const QList<ImportedForm>& forms) {
    QString text = "Proses Import selesai, tetapi ada baris yang ditolak:";
    for (const ImportedForm& f : forms)
        if (f.refused > 0)
            text += QString("\r\nForm %1 (%2): %3 baris ditolak").arg(f.kodeForm, f.namaTable).arg(f.refused);
    return text + "\r\nBaris yang ditolak tercatat di vant_logbin.";
}

SubmissionImport::Outcome SubmissionImport::LoadAll(const QString& folder) {
    folder_ = folder;
    forms_.clear();
    QList<RegisteredForm> registry;
    try {
        // Read as Export All reads it: stored when missing, limits nothing.
        dm_bpr1().ReadParameter("KIVU_JUMLAH_REC_PERFILE", "20");
        registry = KodeFormRegistry::Read();
    } catch (const KivuError& e) {
        return fail({}, e.message());
    }

    // Sources first: every file of the date is read and every target table checked before anything changes.
    std::vector<Source> sources;
    const QDir dir(folder);
    for (int i = 0; i < registry.size(); ++i) {
        const RegisteredForm& f = registry[i];
        if (!Tdm_bpr1::IsIdent(f.namaTable))
            return fail(f.kodeForm, "Nama tabel tidak sah: " + f.namaTable);
        const QString stem = SubmissionFileStem(request_.kodeLjk, f.kodeForm, request_.perTgl);
        if (stem.contains('/') || stem.contains('\\'))
            return fail(f.kodeForm, "Nama file tidak sah: " + stem);
        const QString txtPath = dir.filePath(stem + ".txt");
        const QString readyPath = dir.filePath(stem + ".ready");
        if (!QFileInfo::exists(txtPath))
            continue; // the table keeps its rows
        if (!QFileInfo::exists(readyPath))
            return fail(f.kodeForm, "File tidak ditemukan: " + QDir::toNativeSeparators(readyPath));
        try {
            Source s{i, f, PipeFileText::Read(txtPath), PipeFileText::Read(readyPath), nullptr};
            s.loader = std::make_unique<PipeFileLoader>(f.namaTable);
            sources.push_back(std::move(s));
        } catch (const KivuError& e) {
            return fail(f.kodeForm, e.message());
        }
        CurrentPrompter().ProcessEvents();
    }

    // A folder without a single file of the date is most likely the wrong folder: not a success.
    if (sources.empty()) {
        ShowMsg(2, "Tidak ada file laporan tanggal " + DateTextId(request_.perTgl) + " di folder " +
                       QDir::toNativeSeparators(folder) + "...!\r\nTidak ada data yang berubah.");
        return Outcome::Failed;
    }
    if (observer_)
        observer_->FormsBegin(int(registry.size()));
    QList<ImportedForm> loaded;
    QString failedForm;
    try {
        TransactionGuard::Run([&] {
            auto next = sources.begin();
            for (int i = 0; i < registry.size(); ++i) {
                const RegisteredForm& f = registry[i];
                failedForm = f.kodeForm;
                if (observer_)
                    observer_->FormBegin(i, f.kodeForm, f.namaTable);
                int rows = 0;
                if (next != sources.end() && next->index == i) {
                    Source& s = *next++;
                    const int lines = int(qMax<qsizetype>(0, s.ready.lines.size() - 1));
                    if (observer_)
                        observer_->RowsBegin(lines);
                    auto progress = [this](int done, int) {
                        if (observer_)
                            observer_->RowWritten(done);
                        CurrentPrompter().ProcessEvents();
                    };
                    // Each load empties the table first, so the ".ready" file decides what remains; identical
                    // twins (what Export All writes) need one load.
                    if (s.txt.bytes != s.ready.bytes)
                        s.loader->Load(s.txt, false, progress);
                    const PipeLoadResult r = s.loader->Load(s.ready, false, progress);
                    loaded << ImportedForm{f.kodeForm, f.namaTable, r.inserted, r.refused};
                    rows = r.inserted;
                }
                if (observer_)
                    observer_->FormEnd(i, rows);
                CurrentPrompter().ProcessEvents();
            }
        });
    } catch (const KivuError& e) {
        return fail(failedForm, e.message());
    }
    forms_ = loaded;

    for (const ImportedForm& f : forms_) {
        if (f.refused > 0) {
            ShowMsg(2, RefusedLinesMessage(forms_));
            return Outcome::CompleteWithRefusals;
        }
    }
    ShowMsg(1, SubmissionExport::DoneMessage());
    return Outcome::Complete;
}
