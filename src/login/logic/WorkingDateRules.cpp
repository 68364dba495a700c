/*
 * Describes a calendar day for the login and decides whether it may become the working date.
 * Decide runs its tests in a fixed order: weekend and holiday, then an overdue monthly closing,
 * then the distance from the day after the last daily closing. A refusal returns at once with its
 * message, while a warning is added and the tests go on, so an accepted date can carry messages
 * too. SessionDate is written on acceptance alone; a refused date leaves the session as it was.
 */
#include "login/logic/WorkingDateRules.h"

#include "core/Machine.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

namespace kivu {

namespace {

// Qt numbers the week from Monday as 1, so Saturday is 6 and Sunday 7 whatever the locale.
bool isSaturday(const QDate& d) {
    return d.dayOfWeek() == 6;
}

bool isSunday(const QDate& d) {
    return d.dayOfWeek() == 7;
}

QString holidayNote(const QDate& d) {
    return dm_bpr1().QueryScalar("SELECT keterangan FROM " + Tdm_bpr1::Table("hari_libur") + " WHERE tgl = ?", {d});
}

} // namespace

WorkingDateRules::WorkingDateRules() : serverDate(&WorkingDateRules::ServerDate) {}

QDate WorkingDateRules::ServerDate() {
    // CONCAT makes the server deliver text, because the cutting below relies on fixed positions
    // counted from 1: 2025-03-07 becomes 03/07/2025.
    const QString text = dm_bpr1().QueryScalar("SELECT CONCAT(" + Tdm_bpr1::Ident(SessionDatabase) + ".get_tgl(), '')");
    // 'yyyy-mm-dd' rearranged to the process format month/day/year.
    return TextToDate(TakeMid(text, 6, 2) + "/" + TakeMid(text, 9, 2) + "/" + TakeMid(text, 1, 4));
}

QString WorkingDateRules::DayDescription(const QDate& date) {
    Tdm_bpr1& dm = dm_bpr1();
    QString text = DayNameId(date) + "\r\n" + DateTextId(date);
    if (dm.ReadParameter("SYS_TRANSAKSI_SABTU", "YA") == "TIDAK" && isSaturday(date))
        text += "\r\nHARI SABTU LIBUR KERJA";
    if (dm.ReadParameter("SYS_TRANSAKSI_MINGGU", "TIDAK") == "TIDAK" && isSunday(date))
        text += "\r\nHARI MINGGU LIBUR KERJA";
    // Looked up first because holidayNote would fail on a schema without the table.
    const QString tables = dm.QueryScalar(
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_name = 'hari_libur'",
        {SessionDatabase});
    if (tables != "0") {
        const QString note = holidayNote(date);
        if (!IsBlank(note))
            text += "\r\n" + note.toUpper();
    }
    return text;
}

DateDecision WorkingDateRules::Decide(const QDate& d) {
    Tdm_bpr1& dm = dm_bpr1();
    DateDecision out;
    auto log = [&](const QString& line) {
        dm.WriteUserLog(kMenu, true, line);
        out.logLines << line;
    };

    if (dm.ReadSysParameter("SYS", "SYS_TRANSAKSI_SABTU", "YA") == "TIDAK" && isSaturday(d)) {
        out.messages << "Tanggal " + DateTextId(d) + " merupakan hari sabtu...!";
        return out;
    }
    if (dm.ReadSysParameter("SYS", "SYS_TRANSAKSI_MINGGU", "TIDAK") == "TIDAK" && isSunday(d)) {
        out.messages << "Tanggal " + DateTextId(d) + " merupakan hari minggu...!";
        return out;
    }
    if (dm.IsHoliday(d)) {
        out.messages << "Tanggal " + DateTextId(d) + " merupakan hari libur " + holidayNote(d) + "...!";
        return out;
    }

    // Asked through the replaceable member, and only after the calendar tests, so a day refused
    // above costs no server date query.
    const QDate s = serverDate();
    const QDate eod = dm.ClosingDate(SessionBranchCode);
    const QDate eom = dm.MonthlyClosingDate(SessionBranchCode);
    const QString autoEom = dm.ReadSysParameter("SYS", "SYS_AKTIF_EOM_OTOMATIS", "TIDAK");

    // The last day of the month before d: any day in March gives the end of February. A monthly
    // closing older than that means the previous month is still open.
    const QDate p = QDate(d.year(), d.month(), 1).addDays(-1);
    if (eom < p && autoEom.trimmed() == "YA") {
        out.messages << "Maaf, System belum melakukan Proses EOM Periode : " + MonthNameId(p) + "-" +
                            QString::number(p.year()) + "...!" + "\r\n" + "HARAP tunggu notifikasi selanjutnya...!";
        log("Login Before EOM " + DateTextId(p) + " Tanggal Server " + DateTextId(s));
        return out;
    }

    const bool closingMode = dm.ReadSysParameter("SYS", "SYS_AKTIF_TUTUP_TRANSAKSI", "").trimmed() == "YA";
    const QDate n = eod.addDays(1);

    // Warns without returning. Since d equals n here, the next block is skipped and the success
    // line is logged as well.
    if (s > d && d == n && closingMode) {
        out.messages << "Tanggal berbeda dengan Tanggal SERVER (" + DateTextId(s) + ")...!" + "\r\n" +
                            "Jika anda User TELLER, HARAP tidak melakukan transaksi sebelum proses EOD selesai...!";
        log("Login Before EOD " + DateTextId(d) + " Tanggal Server " + DateTextId(s));
    }

    const QString closings = "\r\nTanggal EOD Terakhir Tanggal " + DateTextId(eod) + "\r\n" +
                             "Tanggal EOM Terakhir Tanggal " + DateTextId(eom);
    bool backDated = false;
    // With the last closing on the 10th, n is the 11th: the 12th is refused, the 9th is accepted
    // with a warning, and the 11th passes. Outside closing mode d is not compared with n at all.
    if (d != n && closingMode) {
        if (d > n) {
            out.messages << "Tanggal melebihi periode akuntansi...!" + closings;
            return out;
        }
        out.messages << "Tanggal diluar periode akuntansi...!" + closings;
        log("Login Otorisasi Backdate Tgl System " + DateTextId(d) + "User ID Otorisator ");
        backDated = true;
    }

    // A back-dated login has already logged its own line above, which takes the place of this one.
    if (!backDated)
        log("Login Tgl System Sukses : " + SessionUser + " Tgl System : " + DateTextId(d) +
            " IP : " + LocalIpAddress() + " OS User : " + CurrentUserName().toUpper());
    out.accepted = true;
    SessionDate = d;
    return out;
}

} // namespace kivu
