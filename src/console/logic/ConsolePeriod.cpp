#include "console/logic/ConsolePeriod.h"

#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

QString ConsolePeriod::DefaultKodeLjk() {
    // Set per installation in the INI file; the parameter store keeps it once read.
    const QString code = IniReadString(IniFilePath, "Configuration", "KodeLJK", "");
    return IsBlank(code) ? QStringLiteral("000000") : code.trimmed();
}

ConsolePeriod ConsolePeriod::Read() {
    Tdm_bpr1& dm = dm_bpr1();
    ConsolePeriod p;
    p.kodeSektorLjk = dm.ReadParameter("KIVU_KODE_SEKTOR_LJK", "01020101");
    p.kodeLjk = dm.ReadParameter("KIVU_KODE_LJK", DefaultKodeLjk());
    p.tglAwal = dm.LookupDate(SessionDatabase + ".sistem", "jenis", "TGL_KIVU", "tanggal").addDays(1);
    const QString end = dm.QueryScalar("SELECT " + Tdm_bpr1::Ident(SessionDatabase) + ".get_tgl_akhir_kivu()");
    p.perTgl = TextToDate(end);
    if (p.perTgl.year() < 2018) {
        p.perTgl = QDate(2018, 12, 31);
        // Only logged when it fails: the console shows the corrected date either way.
        if (dm.QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("sistem") + " WHERE jenis = 'TGL_KIVU'") == "0")
            dm.ExecSql("INSERT INTO " + Tdm_bpr1::Table("sistem") + " (jenis, tanggal) VALUES ('TGL_KIVU', ?)",
                       {p.perTgl});
        else
            dm.ExecSql("UPDATE " + Tdm_bpr1::Table("sistem") + " SET tanggal = ? WHERE jenis = 'TGL_KIVU'", {p.perTgl});
    }
    return p;
}

PeriodChange ChangePeriod(const QDate& perTgl) {
    Tdm_bpr1& dm = dm_bpr1();
    const QString count = dm.QueryScalar(
        "SELECT COUNT(*) FROM " + Tdm_bpr1::Table("kivu_backup_log") + " WHERE tgl_laporan = ?", {perTgl});
    if (count == "0") {
        ShowMsg(2,
                "Maaf, Anda belum melakukan Update Status Kirim Data Pelaporan Periode=" + DateTextId(perTgl) + "...!");
        return PeriodChange::NotArchived;
    }
    if (!ShowMsg(3, "Jalankan Proses Ganti Periode Data manjadi " + DateTextId(perTgl) + " ?"))
        return PeriodChange::Declined;
    if (!dm.ExecSql("UPDATE " + Tdm_bpr1::Table("sistem") + " SET tanggal = ? WHERE jenis = 'TGL_KIVU'", {perTgl})) {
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
