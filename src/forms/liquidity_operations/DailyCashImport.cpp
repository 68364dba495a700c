/*
 * Refills the form's table from its import view, one day at a time, steering the view through the
 * session variable @pv_tgl, which has to be set before each read. The period, the list of days and
 * a trial read of the view are checked first, and each of them can refuse while the old rows still
 * stand. After that one outer transaction holds the delete, a nested transaction per day and the
 * final balance update, so an error that leaves it brings the old rows back.
 */
#include "forms/liquidity_operations/DailyCashImport.h"

#include "forms/logic/FormDescriptor.h"
#include "forms/logic/FormStatements.h"

#include "core/Prompter.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

namespace kivu {

namespace {
QString shown(const QDate& day) {
    return day.toString("dd/MM/yyyy");
}

// The view's columns by name: a view that lists them in another order still fills the right ones.
QString viewColumns(const FormDescriptor& d) {
    // The first descriptor column, flag_detail, is skipped: insertDay writes the constant 'D' in
    // its place.
    QStringList names;
    for (const QString& c : d.columnNames().mid(1))
        names << Tdm_bpr1::Ident(c);
    return names.join(", ");
}

QString selectDay(const FormDescriptor& d) {
    return "SELECT " + viewColumns(d) + " FROM " + Tdm_bpr1::Table(d.importView);
}

// Target and source columns are paired by position, so both lists have to follow the descriptor's
// column order, with 'D' standing for the first.
QString insertDay(const FormDescriptor& d) {
    return "INSERT INTO " + Tdm_bpr1::Table(d.table) + " (" + FormSql::ColumnList(d) + ") SELECT 'D', " +
           viewColumns(d) + " FROM " + Tdm_bpr1::Table(d.importView);
}

const QString kSetDay = "SET @pv_tgl = ?";

} // namespace

QList<QDate> DailyCashDays(const QDate& periodStart, const QDate& periodEnd) {
    // The limit is on the distance, not the number of days: 1 January to 1 February is 31 and
    // yields 32 days, while 2 February yields none. A start after the end gives a negative
    // distance, passes, and leaves the start day alone.
    if (!periodStart.isValid() || !periodEnd.isValid() || periodStart.daysTo(periodEnd) > MaxImportDays)
        return {};
    QList<QDate> days{periodStart};
    for (QDate day = periodStart.addDays(1); day <= periodEnd; day = day.addDays(1))
        days << day;
    return days;
}

ImportOutcome DailyCashImport(ReportImport& import) {
    const FormDescriptor& d = import.Form();
    // Missing dates are told apart here, so an empty list further down can only mean a period that
    // is too long.
    if (!import.PeriodStart().isValid() || !import.PeriodEnd().isValid()) {
        import.TellLater(2, "Periode laporan belum lengkap, import dibatalkan...!");
        return ImportOutcome::Refused;
    }
    const QList<QDate> days = DailyCashDays(import.PeriodStart(), import.PeriodEnd());
    if (days.isEmpty()) {
        // A missing last closed date gives a period from 1899: tens of thousands of days, none of them wanted.
        import.TellLater(2, QString("Periode %1 s.d. %2 lebih dari %3 hari, import dibatalkan...!\r\n"
                                    "Periksa tanggal laporan terakhir (TGL_KIVU).")
                                .arg(shown(import.PeriodStart()), shown(import.PeriodEnd()))
                                .arg(MaxImportDays));
        return ImportOutcome::Refused;
    }
    // The view answers for the first day before anything changes.
    try {
        // A view that cannot be read at all has to fail here; inside the loop it could pass for a
        // refusal of each day in turn, and the delete would still be committed.
        dm_bpr1().Query(kSetDay, {days.first()});
        QSqlQuery probe = dm_bpr1().Query(selectDay(d));
        while (probe.next()) {
        }
    } catch (const KivuError& e) {
        import.TellLater(2, "Data " + d.importView + " tidak dapat dibaca, tabel " + d.table + " tidak diubah...!\r\n" +
                                e.message());
        return ImportOutcome::Refused;
    }

    import.BeginRows(int(days.size()));
    QStringList failedDays;
    try {
        TransactionGuard::Run([&] {
            // Part of the outer transaction, so the old rows are gone for good only once the
            // balances below are computed too.
            dm_bpr1().ExecSqlLogRaise("DELETE FROM " + Tdm_bpr1::Table(d.table));
            for (const QDate& day : days) {
                int rows = 0;
                try {
                    // A day of its own: a refused day is undone alone and the others stay.
                    TransactionGuard::Run([&] {
                        dm_bpr1().ExecSqlLogRaise(kSetDay, {day});
                        rows = dm_bpr1().ExecSqlLogRaise(insertDay(d)).numRowsAffected();
                    });
                } catch (const TransactionAborted&) {
                    // Caught ahead of DbError so that it reaches the outer handler and is not
                    // logged as one failed day.
                    throw; // a lost connection or a deadlock has ended the whole transaction
                } catch (const DbError& e) {
                    // A failed day makes its Step call as well, with 0 rows, so the calls match
                    // the count given to BeginRows.
                    failedDays << shown(day);
                    import.Step(0, "Error : Tanggal :" + shown(day) + " (" + e.message() + ")");
                    continue;
                }
                import.Step(rows);
            }
            // Has no WHERE, as the table holds just the rows of this run: 100 opening, 50 debit
            // and 30 credit close at 120.
            dm_bpr1().ExecSqlLogRaise("UPDATE " + Tdm_bpr1::Table(d.table) +
                                      " SET `saldo_akhir` = (`saldo_awal` + `debet`) - `kredit`");
        });
    } catch (const KivuError& e) {
        import.TellLater(2, "Import dibatalkan, tabel " + d.table + " tidak diubah...!\r\n" + e.message());
        return ImportOutcome::Refused;
    }
    // Failed days change the closing message, not the outcome, which stays Complete.
    if (!failedDays.isEmpty())
        import.SetClosingMessage(2, "Proses Import Selesai, kecuali tanggal " + failedDays.join(", ") +
                                        " yang gagal diimpor (lihat log)...!");
    return ImportOutcome::Complete;
}

} // namespace kivu
