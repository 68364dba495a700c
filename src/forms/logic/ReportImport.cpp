#include "forms/logic/ReportImport.h"

#include "forms/logic/FormDescriptor.h"
#include "forms/logic/FormStatements.h"
#include "forms/logic/ReportTable.h"
#include "forms/logic/SetImport.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "db/ChangeHistory.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QSqlQuery>

namespace kivu {

namespace {
ImportObserver& quiet() {
    static ImportObserver none;
    return none;
}

// Rows the per-row path reads at a time from its copy of the view.
constexpr int kBatch = 1000;

QString rowsTable() {
    return Tdm_bpr1::Table("kivu_import_rows");
}
} // namespace

ReportImport::ReportImport(const FormDescriptor& d, const QDate& periodStart, const QDate& periodEnd,
                           ImportObserver* observer)
    : d_(d), periodStart_(periodStart), periodEnd_(periodEnd), observer_(observer ? observer : &quiet()) {}

ImportOutcome ReportImport::Run() {
    if (!ShowMsg(3, "Proses Import Data dari Database Core ?"))
        return ImportOutcome::Declined;
    ImportOutcome outcome = ImportOutcome::Declined;
    setBased_ = false;
    emptied_ = false;
    later_.clear();
    refusedEmptying_.clear();
    auto tell = [this] {
        if (refusedEmptying_.size() == 2) {
            try {
                dm_bpr1().LogFailure(refusedEmptying_[0], refusedEmptying_[1], true);
            } catch (const KivuError&) {
            }
        }
        for (const auto& [kind, text] : later_)
            ShowMsg(kind, text);
        later_.clear();
    };
    try {
        TransactionGuard::RunCommitIf([&] {
            const qlonglong before = ChangeHistory::CountRows(d_.table);
            outcome = d_.ownImport ? d_.ownImport(*this) : rowUpsert();
            if (outcome != ImportOutcome::Complete)
                return false;
            // One history row for the whole fill: a fill without its history is not kept.
            try {
                ChangeHistory::RecordRunAction(d_.kodeForm, ChangeHistory::kFill, before,
                                               ChangeHistory::CountRows(d_.table));
            } catch (const TransactionAborted&) {
                throw;
            } catch (const DbError& e) {
                TellLater(2, "Riwayat perubahan tidak dapat dicatat, import dibatalkan...!\r\n" + e.message());
                outcome = ImportOutcome::Refused;
                return false;
            }
            return true;
        });
    } catch (...) {
        tell();
        observer_->Finished();
        throw;
    }
    tell();
    if (outcome == ImportOutcome::Complete)
        ShowMsg(closingKind_, closingText_);
    observer_->Finished();
    return outcome;
}

ImportOutcome ReportImport::rowUpsert() {
    dm_bpr1().Query(FormSql::SetPeriodVariables(), {periodStart_, periodEnd_});
    if (!rowByRowOnly_ && setBased()) {
        if (imported_ == 0) {
            TellLater(2, "Maaf tidak ada data...!");
            return ImportOutcome::NoRows;
        }
    } else {
        if (!emptied_ && !refusedEmptying_.isEmpty())
            return ImportOutcome::Refused;
        const ImportOutcome outcome = rowByRow();
        if (outcome != ImportOutcome::Complete)
            return outcome;
    }
    if (d_.afterRows)
        d_.afterRows(*this);
    return ImportOutcome::Complete;
}

// One INSERT … SELECT; false (with the table emptied, nothing inserted) when the rows must go one by one.
bool ReportImport::setBased() {
    QSqlRecord viewColumns = dm_bpr1().Query(FormSql::ImportSelect(d_) + " LIMIT 0").record();
    const QString sql = FormSql::ImportUpsertSelect(d_, viewColumns);
    if (sql.isEmpty())
        return false;
    if (!EmptyTable())
        return false;
    try {
        TransactionGuard::Run([&] { dm_bpr1().Query(sql); });
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError&) {
        // A value the table refuses: undone to the savepoint, and the rows go one by one to name it.
        return false;
    }
    // A view row whose key repeats an earlier one overwrites it, as row by row; the table counts each key once.
    QSqlQuery count = dm_bpr1().Query("SELECT COUNT(*) FROM " + Tdm_bpr1::Table(d_.table));
    imported_ = count.next() ? count.value(0).toInt() : 0;
    setBased_ = true;
    if (imported_ > 0) {
        BeginRows(imported_);
        observer_->RowsWritten(imported_);
    }
    return true;
}

ImportOutcome ReportImport::rowByRow() {
    // The view is read once into a copy on the server, then in batches: the memory held is one batch.
    bool staged = false;
    int rows = 0;
    try {
        dm_bpr1().Query("DROP TEMPORARY TABLE IF EXISTS " + rowsTable());
        QSqlQuery q = dm_bpr1().Query("CREATE TEMPORARY TABLE " + rowsTable() +
                                      " (kivu_import_no BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY) " +
                                      FormSql::ImportSelect(d_));
        rows = q.numRowsAffected();
        staged = true;
    } catch (const DbError& e) {
        if (Tdm_bpr1::IsConnectionLost(e.nativeCode()))
            throw;
    }
    QList<QSqlRecord> inMemory;
    if (!staged) { // no right to a temporary table: the view as it is read (an error here stops the import)
        inMemory = ReadImportView();
        rows = int(inMemory.size());
    }
    if (rows <= 0) {
        TellLater(2, "Maaf tidak ada data...!");
        return ImportOutcome::NoRows;
    }
    if (!emptied_ && !EmptyTable())
        return ImportOutcome::Refused;
    BeginRows(rows);
    if (!staged) {
        for (const QSqlRecord& view : inMemory)
            WriteViewRow(view);
        return ImportOutcome::Complete;
    }
    qlonglong last = 0;
    for (;;) {
        QSqlQuery batch =
            dm_bpr1().Query("SELECT * FROM " + rowsTable() +
                                " WHERE kivu_import_no > ? ORDER BY kivu_import_no LIMIT " + QString::number(kBatch),
                            {last});
        QList<QSqlRecord> records;
        while (batch.next())
            records << batch.record();
        for (const QSqlRecord& view : records)
            WriteViewRow(view);
        if (records.size() < kBatch)
            break;
        last = records.last().value("kivu_import_no").toLongLong();
    }
    dm_bpr1().Query("DROP TEMPORARY TABLE IF EXISTS " + rowsTable());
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
    // Inside the import's transaction: TRUNCATE would end it.
    const QString sql = FormSql::EmptyTable(d_);
    try {
        dm_bpr1().Query(sql);
        emptied_ = true;
        return true;
    } catch (const DbError& e) {
        if (Tdm_bpr1::IsConnectionLost(e.nativeCode()))
            throw;
        refusedEmptying_ = QStringList{sql, e.message()};
        // Rows merged into a table that still holds last week's would be reported as this week's.
        TellLater(2, "Tabel " + d_.table + " tidak dapat dikosongkan, import dibatalkan...!\r\n" + e.message());
        return false;
    }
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
    } catch (const TransactionAborted&) {
        throw;                     // the transaction is gone: no row after this one can be kept either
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
    } catch (const TransactionAborted&) {
        throw;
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

} // namespace kivu
