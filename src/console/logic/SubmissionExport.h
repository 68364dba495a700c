#pragma once

#include <QDate>
#include <QString>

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
    QDate perTgl;
};

// Export All: writes one submission file and its ".ready" twin per registered report form,
// and records each form's header row in kivu_header.
class SubmissionExport {
public:
    enum class Outcome { Complete, Refused, Declined, Failed };

    explicit SubmissionExport(const ExportRequest& request, ExportObserver* observer = nullptr);

    // The whole action: archive check, confirmation, folder choice (offered at initialFolder), writing.
    Outcome Run(const QString& initialFolder);
    // True (after the warning) when Update Status has archived the report date.
    bool IsArchived();
    // Writes every registered form into the folder; any failure stops the run with a warning.
    Outcome WriteAll(const QString& folder);

    // The folder chosen by the last Run; empty when none was chosen.
    QString Folder() const { return folder_; }

    static QString FolderCaption() { return "Pilih Folder Penyimpanan"; }
    static QString DoneMessage() {
        return "Proses telah selesai...!, Jangan lupa klik tombol Save Point untuk menyimpan arsip laporan";
    }

private:
    bool writeForm(int index, const QString& kodeForm, const QString& namaTable);
    bool fail(const QString& kodeForm, const QString& detail);

    ExportRequest request_;
    ExportObserver* observer_;
    QString folder_;
};
