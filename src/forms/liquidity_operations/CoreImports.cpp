/*
 * Fills two report tables from the core system's tables, one import function per report. Both
 * first read all their source rows into memory, and a failed read or an empty result ends the
 * import before the report table is touched. Only then are the report rows built and handed to
 * replaceRows, which swaps the table's whole content in one transaction. The outcome tells the
 * caller whether the import was complete, found no rows or was refused.
 */
#include "forms/liquidity_operations/CoreImports.h"

#include "forms/logic/FieldValues.h"
#include "forms/logic/FormDescriptor.h"
#include "forms/logic/FormStatements.h"

#include "core/Prompter.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QSqlRecord>

namespace kivu {

namespace CoreImports {

namespace {
QString core(const QString& table) {
    return Tdm_bpr1::CoreTable(table);
}

// Called only from the read phase, before replaceRows has run, so the message that the table is
// unchanged holds.
void cannotRead(ReportImport& import, const QString& reason) {
    const FormDescriptor& d = import.Form();
    import.TellLater(2, "Data core tidak dapat dibaca, tabel " + d.table + " tidak diubah...!\r\n" + reason);
}

// An exact DECIMAL(…,2) amount in cents, from its decimal text (a floating-point column: rounded to the cent).
qint64 cents(const QVariant& value) {
    // A null value gives an empty text here and ends as 0 cents.
    QString text = value.toString().trimmed();
    if (text.contains('e', Qt::CaseInsensitive))
        return qRound64(text.toDouble() * 100);
    // The sign is taken off first because the whole part of "-0.05" would be read as 0 and lose
    // it; the result is -5.
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    const QString whole = text.section('.', 0, 0);
    // Padding with "00" and keeping two digits makes "12.5" give 50 and "12" give 00, so they
    // become 1250 and 1200 cents.
    const QString fraction = (text.section('.', 1, 1) + "00").left(2);
    const qint64 c = whole.toLongLong() * 100 + fraction.toLongLong();
    return negative ? -c : c;
}

// Empties the table and writes the rows in one transaction, a gauge step per row: true when every row went
// in; otherwise nothing has changed and the clerk is told why.
bool replaceRows(ReportImport& import, const QList<QVariantList>& rows) {
    const FormDescriptor& d = import.Form();
    // The statement is the same for every row, so it is built once and only the values change.
    const QString upsert = FormSql::Upsert(d);
    try {
        TransactionGuard::Run([&] {
            // The delete has no condition, so rows of other periods go too. It sits in the same
            // transaction as the inserts: if one of them raises, the old rows come back.
            dm_bpr1().ExecSqlLogRaise("DELETE FROM " + Tdm_bpr1::Table(d.table));
            for (const QVariantList& row : rows) {
                dm_bpr1().ExecSqlLogRaise(upsert, FormSql::UpsertValues(row));
                import.Step(1);
            }
        });
    } catch (const KivuError& e) {
        import.TellLater(2, "Import dibatalkan, tabel " + d.table + " tidak diubah...!\r\n" + e.message());
        return false;
    }
    return true;
}
} // namespace

// Condenses the loans and ledger balances of the report date into a single report row. Loans are
// added up here one by one, while the ledger items arrive already summed by the query. Without a
// single loan the import stops with NoRows, even if the ledger has balances.
ImportOutcome LoanToDeposit(ReportImport& import) {
    const FormDescriptor& d = import.Form();
    const QDate periodEnd = import.PeriodEnd();
    struct Loan {
        bool bankOverThreeMonths;
        bool nonBank;
        qint64 cents;
    };
    // Collected before anything is summed, because the gauge needs their number.
    QList<Loan> loans;
    // Balances by pos_kivu. An item the query doesn't return is simply absent, and value() then
    // gives 0.
    QHash<QString, double> ledger;
    try {
        QSqlQuery q =
            dm_bpr1().Query("SELECT `golongan_pihak`, `jangka_waktu`, `baki_debet` FROM " + core("kredit_nominatif") +
                                " WHERE `tgl_laporan` = ? AND `tgl_realisasi` <= ? ORDER BY `no_rekening`",
                            {periodEnd, periodEnd}, QSql::HighPrecision);
        // High precision hands decimals over as text, which cents() takes apart without going
        // through a double.
        while (q.next())
            loans << Loan{q.value(0).toString() == "B" && q.value(1).toInt() > 3, q.value(0).toString() == "N",
                          cents(q.value(2))};
        // Per office and account the last end-of-day balance on or before the report date.
        QSqlQuery l = dm_bpr1().Query(
            "SELECT p.`pos_kivu`, SUM(s.`saldo_akhir`) FROM " + core("perkiraan") + " p JOIN " +
                core("saldo_perkiraan_harian") +
                " s ON s.`kode_perk` = p.`kode_perk` WHERE p.`pos_kivu` IN ('TABUNGAN', 'DEPOSITO', 'PINJ_BI', "
                "'DEP_BANK_LAIN', 'PINJ_BANK_LAIN', 'PINJ_NON_BANK', 'PINJ_MODAL', 'MODAL_INTI') AND s.`tanggal` = "
                "(SELECT MAX(s2.`tanggal`) FROM " +
                core("saldo_perkiraan_harian") +
                " s2 WHERE s2.`kode_perk` = s.`kode_perk` AND s2.`kode_kantor` = s.`kode_kantor` AND s2.`tanggal` "
                "<= ?) GROUP BY p.`pos_kivu`",
            {periodEnd});
        while (l.next())
            ledger[l.value(0).toString()] = l.value(1).toDouble();
    } catch (const KivuError& e) {
        cannotRead(import, e.message());
        return ImportOutcome::Refused;
    }
    if (loans.isEmpty()) {
        import.TellLater(2, "Maaf tidak ada data...!");
        return ImportOutcome::NoRows;
    }

    import.BeginRows(int(loans.size()) + 1);
    // The gauge has one step per loan plus one for the row written by replaceRows: 40 loans make
    // 41 steps. The sums are kept in whole cents so that adding many loans gathers no rounding
    // error.
    qint64 bank = 0;
    qint64 nonBank = 0;
    for (const Loan& loan : loans) {
        // A "B" loan counts only above 3 in jangka_waktu: 4 goes into the bank sum, 3 into neither
        // sum. An "N" loan counts whatever its term.
        if (loan.bankOverThreeMonths)
            bank += loan.cents;
        else if (loan.nonBank)
            nonBank += loan.cents;
        import.Step(0);
    }
    FieldValues row(d);
    row.setDate("periode_data", periodEnd);
    // Back from cents to the currency unit: 1250 becomes 12.5.
    row.setAmount("kredit_pada_bank_lain_lebih_3bulan", double(bank) / 100);
    row.setAmount("kredit_pada_pihak_ke3_non_bank", double(nonBank) / 100);
    row.setAmount("simpanan_pihak_ke3", ledger.value("TABUNGAN") + ledger.value("DEPOSITO"));
    row.setAmount("pinjaman_dari_bank_indonesia", ledger.value("PINJ_BI"));
    row.setAmount("deposito_dari_bank_lain_lebih_3bulan", ledger.value("DEP_BANK_LAIN"));
    row.setAmount("pinjaman_dari_bank_lain_lebih_3bulan", ledger.value("PINJ_BANK_LAIN"));
    row.setAmount("pinjaman_diterima_non_bank_lebih_3bulan", ledger.value("PINJ_NON_BANK"));
    row.setAmount("pinjaman_diperhitungkan_modal", ledger.value("PINJ_MODAL"));
    row.setAmount("modal_inti", ledger.value("MODAL_INTI"));
    return replaceRows(import, {row.Row()}) ? ImportOutcome::Complete : ImportOutcome::Refused;
}

// Builds one row per office code and book type with the opening stock and the week's movements.
// The opening stock adds T and subtracts every other kind: 100 received and 30 used before the
// week give 70. Offices sharing a sandi_cabang are merged, and a movement whose office has no
// entry in app_kode_kantor is left out by the join. The query's placeholders are bound by
// position, five times the week's start and then its end.
ImportOutcome BookStock(ReportImport& import) {
    const FormDescriptor& d = import.Form();
    const QDate periodEnd = import.PeriodEnd();
    // Both ends count, so the week has seven days: a period ending on the 14th starts on the 8th.
    const QDate weekStart = periodEnd.addDays(-6);
    QList<QSqlRecord> stock;
    try {
        // Movements before the week make the opening stock; T received, P used, R damaged, H lost.
        QSqlQuery q = dm_bpr1().Query(
            "SELECT o.`sandi_cabang` AS sandi_kantor, m.`jenis_buku`, "
            "SUM(CASE WHEN m.`tanggal` < ? THEN CASE WHEN m.`jenis_mutasi` = 'T' THEN m.`jumlah` ELSE -m.`jumlah` END "
            "ELSE 0 END) AS jumlah_stok_awal, "
            "SUM(CASE WHEN m.`tanggal` >= ? AND m.`jenis_mutasi` = 'T' THEN m.`jumlah` ELSE 0 END) AS tambahan_stok, "
            "SUM(CASE WHEN m.`tanggal` >= ? AND m.`jenis_mutasi` = 'P' THEN m.`jumlah` ELSE 0 END) AS "
            "jumlah_digunakan, "
            "SUM(CASE WHEN m.`tanggal` >= ? AND m.`jenis_mutasi` = 'R' THEN m.`jumlah` ELSE 0 END) AS jumlah_rusak, "
            "SUM(CASE WHEN m.`tanggal` >= ? AND m.`jenis_mutasi` = 'H' THEN m.`jumlah` ELSE 0 END) AS jumlah_hilang "
            "FROM " +
                core("stok_buku_mutasi") + " m JOIN " + core("app_kode_kantor") +
                " o ON o.`kode_kantor` = m.`kode_kantor` WHERE m.`tanggal` <= ? "
                "GROUP BY o.`sandi_cabang`, m.`jenis_buku` ORDER BY o.`sandi_cabang`, m.`jenis_buku`",
            {weekStart, weekStart, weekStart, weekStart, weekStart, periodEnd});
        while (q.next())
            stock << q.record();
    } catch (const KivuError& e) {
        cannotRead(import, e.message());
        return ImportOutcome::Refused;
    }
    // Books moved only before the week still yield a row, with zeros for the week, so this means
    // no movement at all up to the period end.
    if (stock.isEmpty()) {
        import.TellLater(2, "Maaf tidak ada data...!");
        return ImportOutcome::NoRows;
    }
    QList<QVariantList> rows;
    for (const QSqlRecord& s : stock) {
        FieldValues row(d);
        row.setText("sandi_kantor", s.value("sandi_kantor").toString());
        row.setText("sandi_jenis_buku", s.value("jenis_buku").toString());
        row.setDate("tanggal", periodEnd);
        // These names serve both as the query's column aliases and as the report's fields, so a
        // rename must be made in both places.
        for (const char* c : {"jumlah_stok_awal", "tambahan_stok", "jumlah_digunakan", "jumlah_rusak", "jumlah_hilang"})
            row.setAmount(c, s.value(c).toDouble());
        rows << row.Row();
    }
    import.BeginRows(int(rows.size()));
    // All rows are ready before the table is emptied, which keeps the transaction down to the
    // writes.
    return replaceRows(import, rows) ? ImportOutcome::Complete : ImportOutcome::Refused;
}

} // namespace CoreImports

} // namespace kivu
