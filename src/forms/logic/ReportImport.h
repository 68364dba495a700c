#pragma once

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct FormDescriptor;

// What an import shows while it runs: the list window's gauge and error memo, the terminal's lines.
class ImportObserver {
public:
    virtual ~ImportObserver() = default;
    virtual void RowsBegin(int rowCount) { (void)rowCount; }
    // After each row; errorLine is empty when the table took the row.
    virtual void RowDone(const QString& errorLine) { (void)errorLine; }
    // The import has ended, whatever its outcome; called after its closing message.
    virtual void Finished() {}
};

enum class ImportOutcome {
    Declined, // No to the question: nothing changed
    NoRows,   // the source has no rows for the period: the table is left as it was
    Refused,  // the table could not be emptied: left as it was, the reason told
    Complete  // every row was tried; Refused() counts the rows the table did not take
};

// The Import of one report form apart from any window: the list window's Import button and
// `kivu-cli fill` both run it. Its questions and messages go through the prompter.
class ReportImport {
public:
    ReportImport(const FormDescriptor& d, const QDate& periodStart, const QDate& periodEnd,
                 ImportObserver* observer = nullptr);

    // The question, the form's import (the row upsert, or its own), the closing message.
    // Raises DbError when the source cannot be read; nothing has changed then.
    ImportOutcome Run();

    int Imported() const { return imported_; }
    int Refused() const { return refused_; }
    const QStringList& ErrorLines() const { return errors_; }

    // What the row upsert is made of, for a form's own import to use.
    const FormDescriptor& Form() const { return d_; }
    const QDate& PeriodStart() const { return periodStart_; }
    const QDate& PeriodEnd() const { return periodEnd_; }
    // Sets @pv_tgl_awal and @pv_tgl_akhir to the period and reads the form's import view. Raises DbError.
    QList<QSqlRecord> ReadImportView() const;
    // Empties the report table. A refusal is told with the database's reason: false, the table unchanged.
    bool EmptyTable();
    void BeginRows(int rowCount);
    // One view row through the form's import mapping.
    bool WriteViewRow(const QSqlRecord& view);
    // One row in table order; a refusal adds errorLine with the database's reason. The one per-row path.
    bool WriteRow(const QVariantList& row, const QString& errorLine);
    // A statement of the import's own (such as a closing update); a failure is an error line too.
    bool Exec(const QString& sql, const QVariantList& values, const QString& errorLine);
    // One step of a form's own import (a day, a source row): `rows` table rows written, or a step the table
    // did not take (a non-empty errorLine). Advances the gauge.
    void Step(int rows, const QString& errorLine = {});
    // The message a complete run ends with, when it is not the plain "Proses Import Selesai...".
    void SetClosingMessage(int kind, const QString& text);

private:
    ImportOutcome rowUpsert();
    void failed(const QString& errorLine);

    const FormDescriptor& d_;
    QDate periodStart_;
    QDate periodEnd_;
    ImportObserver* observer_;
    int imported_ = 0;
    int refused_ = 0;
    QStringList errors_;
    int closingKind_ = 1;
    QString closingText_ = "Proses Import Selesai...";
};
