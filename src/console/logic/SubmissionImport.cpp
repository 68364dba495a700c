#include "console/logic/SubmissionImport.h"

#include "console/logic/KodeFormRegistry.h"
#include "console/logic/WeeklyOrder.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "db/ChangeHistory.h"
#include "db/PipeFileLoader.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"
#include "submission/SubmissionFormat.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace kivu {

namespace {

// One form's two files, opened and checked before anything changes, read again when loading.
struct Source {
    int index = 0;
    RegisteredForm form;
    std::unique_ptr<PipeFileReader> txt;
    std::unique_ptr<PipeFileReader> ready;
    int txtLines = 0; // detail lines, as the header announces and the file holds
    int readyLines = 0;
    QByteArray txtDigest; // SHA-256 of what was checked
    QByteArray readyDigest;
    bool twins = false; // byte for byte the same
    std::unique_ptr<PipeFileLoader> loader;
};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Whether anything, of any type, stands at the path (a dangling symbolic link too).
bool present(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isBlankLine(const QByteArray& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Reads the whole file once: its header's row count against its detail lines. Returns the count; raises FileError.
int checkedLineCount(PipeFileReader& file) {
    QByteArray line;
    bool cut = false;
    // The header: "H|sector|bank|A|yyyyMMdd|count", the count last.
    int announced = -1;
    if (file.Next(line, cut) && !cut) {
        const QList<QByteArrayView> fields = SplitPipeLine(line);
        const QByteArrayView count = fields.last().trimmed();
        bool ok = fields.size() >= 2 && fields.first() == "H" && !count.isEmpty() && count.size() <= 9;
        for (char c : count)
            ok = ok && c >= '0' && c <= '9';
        if (ok)
            announced = QByteArray(count.data(), count.size()).toInt();
    }
    if (announced < 0)
        throw FileError("Baris header file " + native(file.Path()) +
                        " tidak sah: baris pertama harus berbentuk H|...|jumlah data.");
    qint64 lines = 0;
    while (file.Next(line, cut))
        if (cut || !isBlankLine(line))
            ++lines;
    if (lines != announced)
        throw FileError(QString("Jumlah baris data file %1 tidak sesuai header: header menyebut %2 baris, file berisi "
                                "%3 baris.")
                            .arg(native(file.Path()))
                            .arg(announced)
                            .arg(lines));
    return announced;
}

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

QString SubmissionImport::SaveStaysOffMessage() {
    return "Save Point tetap tidak aktif: hanya Import All yang memuat file setiap form tanpa baris yang ditolak "
           "menggantikan Export All.";
}

QString SubmissionImport::PartialMessage(const QStringList& absentForms) {
    return "Proses Import selesai, tetapi file form berikut tidak ada di folder (tabelnya tidak berubah):\r\n" +
           absentForms.join("\r\n") + "\r\n" + SaveStaysOffMessage();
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

    // Sources first: every file of the date is opened (only a regular file, never through a link) before any is
    // read, then read whole and checked against its header, and every target table is checked, before anything
    // changes.
    std::vector<Source> sources;
    const QDir dir(folder);
    for (int i = 0; i < registry.size(); ++i) {
        const RegisteredForm& f = registry[i];
        if (!Tdm_bpr1::IsIdent(f.namaTable))
            return fail(f.kodeForm, "Nama tabel tidak sah: " + f.namaTable);
        const QString stem = SubmissionFileStem(request_.kodeLjk, f.kodeForm, request_.periodEnd);
        if (stem.contains('/') || stem.contains('\\'))
            return fail(f.kodeForm, "Nama file tidak sah: " + stem);
        const QString txtPath = dir.filePath(stem + ".txt");
        const QString readyPath = dir.filePath(stem + ".ready");
        if (!present(txtPath))
            continue; // the table keeps its rows
        if (!present(readyPath))
            return fail(f.kodeForm, "File tidak ditemukan: " + native(readyPath));
        try {
            Source s;
            s.index = i;
            s.form = f;
            s.txt = std::make_unique<PipeFileReader>(txtPath);
            s.ready = std::make_unique<PipeFileReader>(readyPath);
            sources.push_back(std::move(s));
        } catch (const KivuError& e) {
            return fail(f.kodeForm, e.message());
        }
    }
    for (Source& s : sources) {
        try {
            s.txtLines = checkedLineCount(*s.txt);
            s.readyLines = checkedLineCount(*s.ready);
            s.txtDigest = s.txt->Digest();
            s.readyDigest = s.ready->Digest();
            s.twins = s.txtDigest == s.readyDigest;
            s.loader = std::make_unique<PipeFileLoader>(s.form.namaTable);
        } catch (const KivuError& e) {
            return fail(s.form.kodeForm, e.message());
        }
        CurrentPrompter().ProcessEvents();
    }

    // A folder without a single file of the date is most likely the wrong folder: not a success.
    if (sources.empty()) {
        ShowMsg(2, "Tidak ada file laporan tanggal " + DateTextId(request_.periodEnd) + " di folder " +
                       QDir::toNativeSeparators(folder) + "...!\r\nTidak ada data yang berubah.");
        return Outcome::Failed;
    }
    if (observer_)
        observer_->FormsBegin(int(registry.size()));
    QList<ImportedForm> loaded;
    QString failedForm;
    QString batchesReason; // LOAD DATA LOCAL refused once: the later tables go as INSERTs without asking again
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
                    const qlonglong before = ChangeHistory::CountRows(f.namaTable);
                    if (observer_)
                        observer_->RowsBegin(s.readyLines);
                    auto progress = [this](int done, int) {
                        if (observer_)
                            observer_->RowWritten(done);
                        CurrentPrompter().ProcessEvents();
                    };
                    // A file that changed since it was checked must not slip in: its lines are counted again and
                    // its bytes hashed again while they load (a rewrite in place may keep the count).
                    auto load = [&](PipeFileReader& file, int expected, const QByteArray& digest) {
                        file.Rewind();
                        if (!batchesReason.isEmpty())
                            s.loader->UseBatches(batchesReason);
                        const PipeLoadResult r = s.loader->Load(file, false, progress, expected);
                        batchesReason = s.loader->BatchesReason();
                        if (r.lines != expected)
                            throw FileError(QString("File %1 berubah selama import (%2 baris diperiksa, %3 baris "
                                                    "dibaca).")
                                                .arg(native(file.Path()))
                                                .arg(expected)
                                                .arg(r.lines));
                        if (file.Digest() != digest)
                            throw FileError(QString("File %1 berubah selama import (isinya tidak sama dengan yang "
                                                    "diperiksa).")
                                                .arg(native(file.Path())));
                        return r;
                    };
                    // Each load empties the table first, so the ".ready" file decides what remains; identical
                    // twins (what Export All writes) need one load.
                    if (!s.twins)
                        load(*s.txt, s.txtLines, s.txtDigest);
                    const PipeLoadResult r = load(*s.ready, s.readyLines, s.readyDigest);
                    ChangeHistory::RecordRunAction(f.kodeForm, ChangeHistory::kImportAll, before, r.inserted);
                    loaded << ImportedForm{f.kodeForm, f.namaTable, r.inserted, r.refused};
                    rows = r.inserted;
                }
                if (observer_)
                    observer_->FormEnd(i, rows);
                CurrentPrompter().ProcessEvents();
            }
            // Only a week loaded whole stands for an export: then it may be saved as the week's restore point.
            const bool whole =
                std::all_of(loaded.cbegin(), loaded.cend(), [](const ImportedForm& f) { return f.refused == 0; });
            if (loaded.size() == registry.size() && whole)
                WeeklyOrder::Record(WeeklyOrder::Step::Import, request_.periodEnd);
        });
    } catch (const KivuError& e) {
        return fail(failedForm, e.message());
    }
    forms_ = loaded;

    for (const ImportedForm& f : forms_) {
        if (f.refused > 0) {
            ShowMsg(2, RefusedLinesMessage(forms_) + "\r\n" + SaveStaysOffMessage());
            return Outcome::CompleteWithRefusals;
        }
    }
    if (forms_.size() < registry.size()) {
        QStringList absent;
        for (const RegisteredForm& f : registry)
            if (std::none_of(forms_.cbegin(), forms_.cend(),
                             [&](const ImportedForm& l) { return l.kodeForm == f.kodeForm; }))
                absent << "Form " + f.kodeForm + " (" + f.namaTable + ")";
        ShowMsg(1, PartialMessage(absent));
        return Outcome::Complete;
    }
    ShowMsg(1, SubmissionExport::DoneMessage());
    return Outcome::Complete;
}

} // namespace kivu
