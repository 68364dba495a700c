/*
 * Checks which working dates the dialog accepts, which messages it shows and what it writes to the
 * log. A test sets parameters and holidays in the database, replaces the dialog's source of the
 * server date with a fixed one, presses OK and compares the outcome. Acceptance shows up in three
 * places that must agree: tag 2 on the dialog, a closed window and the chosen day in the global
 * SessionDate. The last test leaves the dialog out and reads the date from the database function
 * itself.
 */
#include "LoginFixture.h"

#include "core/Machine.h"
#include "core/TextUtils.h"
#include "login/Tfr_GetSystemDate.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kivu;

namespace {

// Last daily closing Wednesday 10 March 2027 in the cases below.
const QDate kClosing(2027, 3, 10);

// The address and user name come from the machine running the test, so the expected line has to be
// built at run time.
QString successLine(const QDate& d) {
    return "Login Tgl System Sukses : ujiadmin Tgl System : " + DateTextId(d) + " IP : " + LocalIpAddress() +
           " OS User : " + CurrentUserName().toUpper();
}

} // namespace

class WorkingDateTest : public LoginSuite {
protected:
    void SetUp() override {
        LoginSuite::SetUp();
        // Cleared so that a date accepted by an earlier case cannot satisfy the SessionDate check
        // in press().
        SessionDate = DayZero();
        exec("DELETE FROM hari_libur WHERE tgl >= '2027-01-01'");
    }
    struct Run {
        bool accepted;
        QStringList messages;
        QStringList log;
    };
    // Opens the dialog on `today`, with the server at `server`, presses OK.
    Run press(const QDate& d, const QDate& server) {
        // Emptied first, so the log lines returned below stem from this one press.
        exec("DELETE FROM user_log");
        // Stands ready before the dialog is built, because OK can raise a message box that needs
        // an answer at once.
        ScriptedPrompter prompter;
        Tfr_GetSystemDate dialog(nullptr, d);
        // The rules take the server's day from this function, so a case can place the server on
        // another day than the chosen one.
        dialog.rules.serverDate = [server] {
            return server;
        };
        dialog.show();
        Click(dialog.bt_ok);
        // Tag 2 is the dialog's sign of acceptance; after Esc the tag stays 0.
        const bool accepted = Tfr_template::TagOf(&dialog) == 2;
        EXPECT_EQ(accepted, !dialog.isVisible());
        if (accepted) {
            EXPECT_EQ(SessionDate, d);
        }
        return {accepted, prompter.texts(), logLines("fr_GetSystemDate")};
    }
};

TEST_F(WorkingDateTest, WindowAndDayDescription) {
    setParameter("SYS_TRANSAKSI_SABTU", "TIDAK");
    // 13 March 2027 is a Saturday as well, so both reasons apply to one day and the description
    // must list them on separate lines, with the holiday's name in capitals.
    exec("INSERT INTO hari_libur (tgl, keterangan) VALUES ('2027-03-13', 'Hari Raya Nyepi')");
    Tfr_GetSystemDate dialog(nullptr, QDate(2027, 3, 13));
    EXPECT_EQ(dialog.objectName(), "fr_GetSystemDate");
    EXPECT_EQ(dialog.windowTitle(), "Tanggal System");
    EXPECT_EQ(dialog.tgl->displayFormat(), "dd/MM/yyyy");
    EXPECT_EQ(dialog.dateLabel->text(), "Tanggal");
    EXPECT_EQ(dialog.bt_ok->text(), "OK");
    EXPECT_EQ(dialog.ket_tgl->text(), "Sabtu\n13 Maret 2027\nHARI SABTU LIBUR KERJA\nHARI RAYA NYEPI");
    // Changing the date must rebuild the description: the Saturday and holiday lines go and the
    // Sunday line takes their place.
    dialog.tgl->setDate(QDate(2027, 3, 14));
    EXPECT_EQ(dialog.ket_tgl->text(), "Minggu\n14 Maret 2027\nHARI MINGGU LIBUR KERJA");
    EXPECT_EQ(parameter("SYS_TRANSAKSI_MINGGU"), "TIDAK"); // created with its default
}

TEST_F(WorkingDateTest, AcceptanceRules) {
    struct Case {
        const char* name;
        QStringList parameters; // id=value
        QDate d;
        QDate server;
        bool accepted;
        QStringList messages;
        QStringList log;
    };
    const QString closings = "\r\nTanggal EOD Terakhir Tanggal 10 Maret 2027\r\nTanggal EOM Terakhir Tanggal 28 "
                             "Pebruari 2027";
    // With the daily closing on 10 March, the day expected next is 11 March; the month closed last
    // is February.
    const QStringList closed = {"SYS_TANGGAL_TUTUP_TRANSAKSIT01=10/03/2027",
                                "SYS_TANGGAL_TUTUP_TRANSAKSI_BULANANT01=28/02/2027"};
    // The blanks around YA are deliberate: the refusal in the "beyond" case shows that the value
    // still switches the mode on.
    const QStringList modeYa = closed + QStringList{"SYS_AKTIF_TUTUP_TRANSAKSI= YA "};
    // With the mode on, 11 March passes silently when the server agrees, 12 March is refused as
    // beyond the period, and 9 March passes after a warning with a back-date line instead of the
    // success line. If the server is already at 12 March, choosing 11 March warns and logs two
    // lines. In "month-end not run" the last monthly closing is 31 January, so a day in March is
    // refused because February is still open, and the log names 28 February.
    const Case cases[] = {
        {"saturday off",
         {"SYS_TRANSAKSI_SABTU=TIDAK"},
         QDate(2027, 3, 13),
         kClosing,
         false,
         {"Tanggal 13 Maret 2027 merupakan hari sabtu...!"},
         {}},
        {"saturday worked", closed, QDate(2027, 3, 13), kClosing, true, {}, {successLine(QDate(2027, 3, 13))}},
        {"sunday without a row",
         {},
         QDate(2027, 3, 14),
         kClosing,
         false,
         {"Tanggal 14 Maret 2027 merupakan hari minggu...!"},
         {}},
        {"holiday",
         closed,
         QDate(2027, 3, 11),
         kClosing,
         false,
         {"Tanggal 11 Maret 2027 merupakan hari libur Isra Miraj...!"},
         {}},
        {"mode off accepts any working day",
         closed + QStringList{"SYS_AKTIF_TUTUP_TRANSAKSI=TIDAK"},
         QDate(2027, 3, 16),
         kClosing,
         true,
         {},
         {successLine(QDate(2027, 3, 16))}},
        {"expected day", modeYa, QDate(2027, 3, 11), QDate(2027, 3, 11), true, {}, {successLine(QDate(2027, 3, 11))}},
        {"beyond",
         modeYa,
         QDate(2027, 3, 12),
         QDate(2027, 3, 12),
         false,
         {"Tanggal melebihi periode akuntansi...!" + closings},
         {}},
        {"back-dated",
         modeYa,
         QDate(2027, 3, 9),
         QDate(2027, 3, 11),
         true,
         {"Tanggal diluar periode akuntansi...!" + closings},
         {"Login Otorisasi Backdate Tgl System 09 Maret 2027User ID Otorisator "}},
        {"teller warning",
         modeYa,
         QDate(2027, 3, 11),
         QDate(2027, 3, 12),
         true,
         {"Tanggal berbeda dengan Tanggal SERVER (12 Maret 2027)...!\r\nJika anda User TELLER, HARAP tidak "
          "melakukan transaksi sebelum proses EOD selesai...!"},
         {"Login Before EOD 11 Maret 2027 Tanggal Server 12 Maret 2027", successLine(QDate(2027, 3, 11))}},
        {"month-end not run",
         {"SYS_AKTIF_EOM_OTOMATIS=YA", "SYS_TANGGAL_TUTUP_TRANSAKSI_BULANANT01=31/01/2027"},
         QDate(2027, 3, 11),
         QDate(2027, 3, 11),
         false,
         {"Maaf, System belum melakukan Proses EOM Periode : Pebruari-2027...!\r\nHARAP tunggu notifikasi "
          "selanjutnya...!"},
         {"Login Before EOM 28 Pebruari 2027 Tanggal Server 11 Maret 2027"}},
        {"month-end run",
         closed + QStringList{"SYS_AKTIF_EOM_OTOMATIS=YA"},
         QDate(2027, 3, 11),
         QDate(2027, 3, 11),
         true,
         {},
         {successLine(QDate(2027, 3, 11))}},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so the loop repeats it. Otherwise the holiday
        // inserted for 11 March would still be there and refuse the later cases on that day.
        SetUp();
        // The row is tied to the case's name, so renaming the case here or in the table alone
        // would drop the holiday.
        if (QString(c.name) == "holiday")
            exec("INSERT INTO hari_libur (tgl, keterangan) VALUES ('2027-03-11', 'Isra Miraj')");
        // The text is cut at the first equals sign; whatever follows, blanks included, is the
        // value.
        for (const QString& p : c.parameters)
            setParameter(p.section('=', 0, 0), p.section('=', 1));
        const Run r = press(c.d, c.server);
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        EXPECT_EQ(r.messages, c.messages) << c.name;
        EXPECT_EQ(r.log, c.log) << c.name;
    }
}

TEST_F(WorkingDateTest, RefusalKeepsTheSessionDateAndEscLeavesTagZero) {
    setParameter("SYS_TRANSAKSI_SABTU", "TIDAK");
    SessionDate = QDate(2026, 12, 5);
    ScriptedPrompter prompter;
    Tfr_GetSystemDate dialog(nullptr, QDate(2027, 3, 13));
    // The server stands on the chosen day, which leaves the Saturday rule as the reason for the
    // refusal.
    dialog.rules.serverDate = [] {
        return QDate(2027, 3, 13);
    };
    dialog.show();
    Click(dialog.bt_ok);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(SessionDate, QDate(2026, 12, 5));
    // The key goes to the date field, which has the dialog's input, and must still close the
    // dialog.
    QTest::keyClick(dialog.tgl, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Tfr_template::TagOf(&dialog), 0);
}

TEST_F(WorkingDateTest, MalformedClosingDateIsReportedAndTheDialogStaysOpen) {
    // The closing date is expected as dd/MM/yyyy, as in 10/03/2027; this year-first text cannot be
    // read that way.
    setParameter("SYS_TANGGAL_TUTUP_TRANSAKSIT01", "2027-03-10");
    ScriptedPrompter prompter;
    Tfr_GetSystemDate dialog(nullptr, QDate(2027, 3, 11));
    dialog.rules.serverDate = [] {
        return QDate(2027, 3, 11);
    };
    dialog.show();
    Click(dialog.bt_ok);
    ASSERT_EQ(prompter.messages().size(), 1);
    // Kind 0 is the error box, as opposed to the refusals of the acceptance rules.
    EXPECT_EQ(prompter.messages()[0].kind, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Tfr_template::TagOf(&dialog), 0);
}

TEST_F(WorkingDateTest, ServerDateComesFromTheSchemaFunction) {
    // A day that is not the workstation's: code reading the local clock instead of the schema's function fails.
    const QString today = "CREATE FUNCTION get_tgl() RETURNS VARCHAR(10) NOT DETERMINISTIC NO SQL SQL SECURITY "
                          "INVOKER RETURN DATE_FORMAT(NOW(), '%Y-%m-%d')";
    // Set up before the function is dropped, with the statements that bring back the clock-based
    // one. The IF EXISTS lets them work even if creating the replacement fails.
    ScopedRepair repair({"DROP FUNCTION IF EXISTS get_tgl", today});
    exec("DROP FUNCTION get_tgl");
    exec("CREATE FUNCTION get_tgl() RETURNS VARCHAR(10) NO SQL RETURN '2031-02-17'");
    // Called directly, since a dialog with its serverDate replaced would never reach the database.
    EXPECT_EQ(WorkingDateRules::ServerDate(), QDate(2031, 2, 17));
}
