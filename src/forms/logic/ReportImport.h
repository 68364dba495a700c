#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kivu {

struct FormDescriptor;

// What an import shows while it runs: the list window's gauge and error memo, the terminal's lines.
class ImportObserver {
public:
    virtual ~ImportObserver() = default;
    virtual void RowsBegin(int rowCount) { (void)rowCount; }
    // After each row; errorLine is empty when the table took the row.
    virtual void RowDone(const QString& errorLine) { (void)errorLine; }
    // After the rows written by one statement (RowsBegin named them): all of them are in.
    virtual void RowsWritten(int count) { (void)count; }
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
//
// The whole import is one transaction: emptying the table, its rows and a closing step are kept together or not
// at all (an empty view, a refused emptying, an error or a lost connection leave the table as it was). The row
// upsert runs as one INSERT … SELECT from the view; when the server refuses that statement (a value the table
// does not take), it is undone and the rows go one by one, each refused row named in an error line.
class ReportImport {
public:
    ReportImport(const FormDescriptor& d, const QDate& periodStart, const QDate& periodEnd,
                 ImportObserver* observer = nullptr);

    // The question, the form's import (the row upsert, or its own), the closing message.
    // Raises DbError when the source cannot be read; nothing has changed then.
    ImportOutcome Run();

    // Rows one by one even where one statement would do (the path a refused statement falls back to).
    void SetRowByRow(bool on) { rowByRowOnly_ = on; }
    // Whether the last row-upsert import wrote its rows with one statement.
    bool WroteSetBased() const { return setBased_; }

    int Imported() const { return imported_; }
    int Refused() const { return refused_; }
    const QStringList& ErrorLines() const { return errors_; }

    // What the row upsert is made of, for a form's own import to use.
    const FormDescriptor& Form() const { return d_; }
    const QDate& PeriodStart() const { return periodStart_; }
    const QDate& PeriodEnd() const { return periodEnd_; }
    // Sets @pv_tgl_awal and @pv_tgl_akhir to the period and reads the form's import view. Raises DbError.
    QList<QSqlRecord> ReadImportView() const;
    // Empties the report table (inside the import's transaction). A refusal is told with the database's reason:
    // false, and the import ends with the table unchanged.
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
    // A message shown once the import's transaction has ended, so that no box waits with the table locked.
    void TellLater(int kind, const QString& text) { later_ << qMakePair(kind, text); }
    // The message a complete run ends with, when it is not the plain "Proses Import Selesai...".
    void SetClosingMessage(int kind, const QString& text);

private:
    ImportOutcome rowUpsert();
    bool setBased();
    ImportOutcome rowByRow();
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
    bool rowByRowOnly_ = false;
    bool setBased_ = false;
    bool emptied_ = false;
    QList<QPair<int, QString>> later_;
    QStringList refusedEmptying_; // statement and reason, logged after the rollback
};

} // namespace kivu
