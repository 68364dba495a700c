#include "console/logic/ConsolePeriod.h"

#include "console/logic/WeeklyOrder.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

namespace kivu {

QString ConsolePeriod::DefaultKodeLjk() {
    // Set per installation in the INI file; the parameter store keeps it once read.
    return IniReadString(IniFilePath, "Configuration", "KodeLJK", "").trimmed();
}

namespace {

const char* const kUnreadable = "Periode laporan tidak dapat dibaca, Export All dan proses lain atas semua form "
                                "tidak dapat dijalankan.\r\n";

ConsolePeriod readPeriod() {
    Tdm_bpr1& dm = dm_bpr1();
    ConsolePeriod p;
    p.kodeSektorLjk = dm.ReadParameter("KIVU_KODE_SEKTOR_LJK", "01020101");
    // The bank's own code is never stored as a placeholder for every workstation: without it (and without an
    // installation default) it stays empty, and the export refuses until it is set.
    const bool stored =
        dm.QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("parameter") + " WHERE id = 'KIVU_KODE_LJK'") != "0";
    const QString installation = ConsolePeriod::DefaultKodeLjk();
    if (stored || !installation.isEmpty())
        p.kodeLjk = dm.ReadParameter("KIVU_KODE_LJK", installation);
    const QString closed = dm.QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("sistem") +
                                          " WHERE jenis = 'TGL_KIVU' AND tanggal IS NOT NULL");
    if (closed == "0")
        throw KivuError("Tabel sistem tidak berisi baris TGL_KIVU (tanggal laporan terakhir yang sudah ditutup).\r\n"
                        "Isi baris itu dengan tanggal laporan terakhir, lalu buka kembali konsol.");
    p.periodStart = dm.LookupDate(SessionDatabase + ".sistem", "jenis", "TGL_KIVU", "tanggal").addDays(1);
    const QString end = dm.QueryScalar("SELECT " + Tdm_bpr1::Ident(SessionDatabase) + ".get_tgl_akhir_kivu()");
    p.periodEnd = TextToDate(end);
    if (p.periodEnd.year() < 2018) {
        p.periodEnd = QDate(2018, 12, 31);
        // Only logged when it fails: the console shows the corrected date either way.
        dm.ExecSql("UPDATE " + Tdm_bpr1::Table("sistem") + " SET tanggal = ? WHERE jenis = 'TGL_KIVU'", {p.periodEnd});
    }
    return p;
}

} // namespace

ConsolePeriod ConsolePeriod::Read() {
    try {
        return readPeriod();
    } catch (const KivuError& e) {
        throw KivuError(QString(kUnreadable) + e.message());
    }
}

QDate NextReportDate(const QDate& periodEnd) {
    // The bank's function decides the report date from the closed date: asked with periodEnd closed, then undone.
    Tdm_bpr1& dm = dm_bpr1();
    QDate next;
    try {
        TransactionGuard::RunCommitIf([&] {
            dm.ExecSql("UPDATE " + Tdm_bpr1::Table("sistem") + " SET tanggal = ? WHERE jenis = 'TGL_KIVU'",
                       {periodEnd});
            next = TextToDate(dm.QueryScalar("SELECT " + Tdm_bpr1::Ident(SessionDatabase) + ".get_tgl_akhir_kivu()"));
            return false;
        });
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError&) {
        // Logged by ExecSql; the function would have answered for the old date, so the question uses the next week.
        next = {};
    }
    return next.isValid() ? next : periodEnd.addDays(7);
}

PeriodChange ChangePeriod(const QDate& periodEnd) {
    Tdm_bpr1& dm = dm_bpr1();
    if (!WeeklyOrder::Check(WeeklyOrder::Step::ChangePeriod, periodEnd))
        return PeriodChange::NotArchived;
    if (!ShowMsg(3, "Jalankan Proses Ganti Periode Data manjadi " + DateTextId(NextReportDate(periodEnd)) + " ?"))
        return PeriodChange::Declined;
    // A missing row is created: an update of nothing would change nothing and still report success. The stored
    // date is read back, so a write the server swallowed (a trigger, another workstation) is told too.
    const QString sistem = Tdm_bpr1::Table("sistem");
    bool written = dm.ExecSql("UPDATE " + sistem + " SET tanggal = ? WHERE jenis = 'TGL_KIVU'", {periodEnd});
    if (written && dm.QueryScalar("SELECT COUNT(*) FROM " + sistem + " WHERE jenis = 'TGL_KIVU'") == "0")
        written = dm.ExecSql("INSERT INTO " + sistem + " (jenis, tanggal) VALUES ('TGL_KIVU', ?)", {periodEnd});
    if (!written || dm.LookupDate(SessionDatabase + ".sistem", "jenis", "TGL_KIVU", "tanggal") != periodEnd) {
        ShowMsg(2, "Proses Ganti Periode GAGAL...!\r\nPeriode tidak berubah.");
        return PeriodChange::Failed;
    }
    return PeriodChange::Changed;
}

QString PeriodChangedMessage() {
    return "Proses Ganti Periode sudah dijalankan...";
}

void EditMaxRecordsPerFile() {
    const QString current = dm_bpr1().ReadParameter("KIVU_JUMLAH_REC_PERFILE", "20");
    QString answer = current;
    if (!CurrentPrompter().InputBox("Max Record Per File", "Jumlah Max", answer))
        return;
    if (!IsBlank(answer) && answer != current)
        dm_bpr1().WriteParameter("KIVU_JUMLAH_REC_PERFILE", answer);
}

} // namespace kivu
