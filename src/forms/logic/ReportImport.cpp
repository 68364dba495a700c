#include "forms/logic/ReportImport.h"

#include "forms/logic/FormDescriptor.h"
#include "forms/logic/FormStatements.h"
#include "forms/logic/ReportTable.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

namespace {
ImportObserver& quiet() {
    static ImportObserver none;
    return none;
}
} // namespace

ReportImport::ReportImport(const FormDescriptor& d, const QDate& periodStart, const QDate& periodEnd,
                           ImportObserver* observer)
    : d_(d), periodStart_(periodStart), periodEnd_(periodEnd), observer_(observer ? observer : &quiet()) {}

ImportOutcome ReportImport::Run() {
    if (!ShowMsg(3, "Proses Import Data dari Database Core ?"))
        return ImportOutcome::Declined;
    ImportOutcome outcome = ImportOutcome::Declined;
    try {
        outcome = d_.ownImport ? d_.ownImport(*this) : rowUpsert();
    } catch (...) {
        observer_->Finished();
        throw;
    }
    if (outcome == ImportOutcome::Complete)
        ShowMsg(closingKind_, closingText_);
    observer_->Finished();
    return outcome;
}

ImportOutcome ReportImport::rowUpsert() {
    const QList<QSqlRecord> rows = ReadImportView();
    if (rows.isEmpty()) {
        ShowMsg(2, "Maaf tidak ada data...!");
        return ImportOutcome::NoRows;
    }
    if (!EmptyTable())
        return ImportOutcome::Refused;
    BeginRows(int(rows.size()));
    for (const QSqlRecord& view : rows)
        WriteViewRow(view);
    if (d_.afterRows)
        d_.afterRows(*this);
    return ImportOutcome::Complete;
}

QList<QSqlRecord> ReportImport::ReadImportView() const {
    dm_bpr1().Query(FormSql::SetPeriodVariables(), {periodStart_, periodEnd_});
    QSqlQuery q = dm_bpr1().Query(FormSql::ImportSelect(d_));
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

bool ReportImport::EmptyTable() {
    QString reason;
    bool emptied = false;
    try {
        emptied = ExecSqlWithReason(FormSql::Truncate(d_), {}, &reason);
    } catch (const KivuError& e) { // not even the failure could be logged
        reason = e.message();
    }
    // Rows merged into a table that still holds last week's would be reported as this week's.
    if (!emptied)
        ShowMsg(2, "Tabel " + d_.table + " tidak dapat dikosongkan, import dibatalkan...!\r\n" + reason);
    return emptied;
}

void ReportImport::BeginRows(int rowCount) {
    observer_->RowsBegin(rowCount);
}

bool ReportImport::WriteViewRow(const QSqlRecord& view) {
    const QString line =
        d_.importError.literal + FormSql::FormatValue(view.value(d_.importError.column), d_.importError.format);
    return WriteRow(FormSql::ImportRow(d_, view), line);
}

bool ReportImport::WriteRow(const QVariantList& row, const QString& errorLine) {
    QString reason;
    bool written = false;
    try {
        written = ExecSqlWithReason(FormSql::Upsert(d_), FormSql::UpsertValues(row), &reason);
    } catch (const KivuError& e) { // not even the failure could be logged
        reason = e.message();
    }
    if (written) {
        ++imported_;
        observer_->RowDone({});
    } else {
        // A refused row is told, so that "Selesai" never hides a row the table did not take.
        failed(errorLine + " (" + reason + ")");
    }
    return written;
}

bool ReportImport::Exec(const QString& sql, const QVariantList& values, const QString& errorLine) {
    QString reason;
    bool done = false;
    try {
        done = ExecSqlWithReason(sql, values, &reason);
    } catch (const KivuError& e) {
        reason = e.message();
    }
    if (!done)
        failed(errorLine + " (" + reason + ")");
    return done;
}

void ReportImport::Step(int rows, const QString& errorLine) {
    if (!errorLine.isEmpty()) {
        failed(errorLine);
        return;
    }
    imported_ += rows;
    observer_->RowDone({});
}

void ReportImport::SetClosingMessage(int kind, const QString& text) {
    closingKind_ = kind;
    closingText_ = text;
}

void ReportImport::failed(const QString& errorLine) {
    ++refused_;
    errors_ << errorLine;
    observer_->RowDone(errorLine);
}
