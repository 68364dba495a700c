#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "submission/ExportReview.h"

namespace kivu {

class SubmissionFile;

// What a running export reports: the forms (outer level) and the rows of the current form (inner level).
class ExportObserver {
public:
    virtual ~ExportObserver() = default;
    virtual void FormsBegin(int formCount) { Q_UNUSED(formCount); }
    virtual void FormBegin(int index, const QString& kodeForm, const QString& namaTable) {
        Q_UNUSED(index);
        Q_UNUSED(kodeForm);
        Q_UNUSED(namaTable);
    }
    virtual void RowsBegin(int rowCount) { Q_UNUSED(rowCount); }
    virtual void RowWritten(int rowsWritten) { Q_UNUSED(rowsWritten); }
    virtual void FormEnd(int index, int rowCount) {
        Q_UNUSED(index);
        Q_UNUSED(rowCount);
    }
};

// The console's values that the submission files carry.
struct ExportRequest {
    QString kodeSektorLjk;
    QString kodeLjk;
    QDate periodEnd;
};

// Export All: writes one submission file and its ".ready" twin per registered report form,
// and records each form's header row in kivu_header.
//
// All or nothing: every form is first written to temporary files in the folder while each value is checked as
// it will stand in the file; a value that would corrupt its file refuses the whole export with nothing written.
// Only then, form by form, the header row is recorded and the two files are put in place. Any failure or
// interruption removes the temporary files; forms put in place before a failure of the second step stay.
class SubmissionExport {
public:
    enum class Outcome { Complete, Refused, Declined, Failed };

    explicit SubmissionExport(const ExportRequest& request, ExportObserver* observer = nullptr);
    ~SubmissionExport();

    // The whole action: the codes and the period, the weekly order's gate, confirmation, folder choice (offered at
    // initialFolder), writing.
    Outcome Run(const QString& initialFolder);
    // Writes every registered form into the folder; any failure stops the run with a warning. A complete run is
    // recorded as the week's export (which opens Save Point).
    Outcome WriteAll(const QString& folder);

    // The week's review rides along: each form's rows are checked as they are written, and once every form is
    // written (nothing yet in place) `decide` gets the review; false leaves the folder as it was (Declined).
    void SetReview(ExportReview* review, const std::function<bool()>& decide) {
        review_ = review;
        decide_ = decide;
    }

    // How many problems the refusal lists before "... dan N masalah lainnya" (0: all); 20 unless set.
    void SetProblemLimit(int limit) { problemLimit_ = limit; }
    // The problems that refused the last run (form, row key, column, what is wrong), all of them.
    const QStringList& Problems() const { return problems_; }

    // The folder chosen by the last Run; empty when none was chosen.
    QString Folder() const { return folder_; }

    static QString FolderCaption() { return "Pilih Folder Penyimpanan"; }
    // Held (flock) in the chosen folder while a run writes there, removed at its end.
    static QString LockFileName() { return ".kivu-export.lock"; }
    static QString DoneMessage() {
        return "Proses telah selesai...!, Jangan lupa klik tombol Save Point untuk menyimpan arsip laporan";
    }

private:
    struct WrittenForm;
    bool requestUsable();
    bool writeForm(int index, const QString& kodeForm, const QString& namaTable, std::vector<WrittenForm>& written);
    bool putInPlace(WrittenForm& form);
    static QStringList keyColumnsOf(const QString& namaTable);
    // Rows whose keys differ in the table but are equal as the file writes them (StripCode), one text per
    // group naming every row of it (an exact query, run only when the written keys' hashes meet).
    static QStringList writtenTwins(const QString& namaTable, const QStringList& keyColumns);
    bool fail(const QString& kodeForm, const QString& detail);

    ExportRequest request_;
    ExportObserver* observer_;
    QString folder_;
    QStringList problems_;
    int problemLimit_ = 20;
    ExportReview* review_ = nullptr;
    std::function<bool()> decide_;
};

} // namespace kivu
