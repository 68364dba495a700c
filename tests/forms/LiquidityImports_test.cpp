#include "FormsTestKit.h"

#include "forms/liquidity_operations/DailyCashImport.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ005.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ006.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP001.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP003.h"

#include "console/logic/SubmissionExport.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

using namespace kivu;

// The imports of LQ005-A, LQ006-A, OP001-A and OP003-A over the demo period and when their source fails, the
// date search and the submission lines of the four forms (their delete log lines: ReportList_test).
namespace {

const QDate kStart(2026, 12, 5);
const QDate kEnd(2026, 12, 11);
const QStringList kTables{"kivu_lq005", "kivu_lq006", "kivu_op001", "kivu_op003"};

class LiquidityImports : public FormsSuite {
protected:
    LiquidityImports() : FormsSuite({kTables + QStringList{"user_log", "vant_logbin"}, false}) {}
    void SetUp() override {
        FormsSuite::SetUp();
        SessionCoreDatabase = databaseName();
    }
    // A row the clerk typed, which only a complete import may replace.
    static void handRows() {
        exec("INSERT INTO kivu_lq005 (periode_data, kas) VALUES ('2026-11-27', 1)");
        exec("INSERT INTO kivu_lq006 (periode_data, ldr) VALUES ('2026-11-27', 1)");
        exec("INSERT INTO kivu_op001 (sandi_kantor, tanggal, saldo_akhir) VALUES ('009', '2026-11-27', 1)");
        exec("INSERT INTO kivu_op003 (sandi_kantor, jenis_buku, tanggal, jumlah_stok_akhir) VALUES "
             "('009', '1', '2026-11-27', 1)");
    }
    static QString all(const QString& table) {
        return scalar("SELECT COUNT(*) FROM " + table) + ":" +
               scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', " + FormSql::ColumnList(*descriptorOf(table)) +
                      ") ORDER BY 1 SEPARATOR ';') FROM " + table);
    }
    static const FormDescriptor* descriptorOf(const QString& table) {
        for (const FormDescriptor* d : {&LQ005Descriptor(), &LQ006Descriptor(), &OP001Descriptor(), &OP003Descriptor()})
            if (d->table == table)
                return d;
        return nullptr;
    }
    // The list window's Import, answered Yes, for the period the console hands that form.
    static void import(Tfr_ReportList& list, ScriptedPrompter& prompter, const QDate& start = kStart,
                       const QDate& end = kEnd) {
        list.PeriodStart = list.Descriptor().periodEndOnly ? QDate() : start;
        list.PeriodEnd = end;
        prompter.answerYes();
        list.show();
        Click(list.bt_import);
    }
};

// The demo period: OP001-A one row per office and day with its closing balance recomputed, LQ005-A and LQ006-A
// one row for the report date, OP003-A a stock row per office and kind. LQ006-A and OP003-A read the core tables
// themselves; their rows agree with the demo's views, which compute the same figures another way.
TEST_F(LiquidityImports, DemoPeriod) {
    for (const FormDescriptor* d : {&LQ005Descriptor(), &LQ006Descriptor(), &OP001Descriptor(), &OP003Descriptor()}) {
        SCOPED_TRACE(d->table.toStdString());
        ScriptedPrompter prompter;
        Tfr_ReportList list(*d);
        import(list, prompter);
        EXPECT_EQ(prompter.texts(),
                  QStringList({"Proses Import Data dari Database Core ?", "Proses Import Selesai..."}));
        EXPECT_TRUE(list.importLog->isHidden());
        EXPECT_TRUE(list.importGauge->isHidden());
        EXPECT_EQ(list.importGauge->value(), list.importGauge->maximum());
        if (d == &OP001Descriptor()) {
            EXPECT_EQ(list.importGauge->maximum(), 7); // the days of the period, not the day of the month
        }
        EXPECT_EQ(list.jml_rec->text(),
                  scalar("SELECT COUNT(*) FROM " + d->table +
                         (d->balanceColumn.isEmpty() ? QString() : " WHERE " + d->balanceColumn + " > 0")));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op001"), "28");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT sandi_kantor, tanggal) FROM kivu_op001"), "28");
    EXPECT_EQ(scalar("SELECT CONCAT(MIN(tanggal), '..', MAX(tanggal)) FROM kivu_op001"), "2026-12-05..2026-12-11");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op001 WHERE saldo_akhir <> saldo_awal + debet - kredit"), "0");
    for (const QDate& day : DailyCashDays(kStart, kEnd)) {
        dm_bpr1().Query("SET @pv_tgl = ?", {day});
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', sandi_kantor, saldo_awal, debet, kredit) ORDER BY 1) "
                         "FROM view_imp_op001"),
                  scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', sandi_kantor, saldo_awal, debet, kredit) ORDER BY 1) "
                         "FROM kivu_op001 WHERE tanggal = '" +
                         day.toString(Qt::ISODate) + "'"))
            << day.toString(Qt::ISODate).toStdString();
    }

    exec("SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11'");
    EXPECT_EQ(all("kivu_lq005"), "1:" + scalar("SELECT CONCAT_WS('|', 'D', periode_data, kas, giro, "
                                               "selisih_lebih_antar_bank, tabungan_pada_bank_lain, "
                                               "tabungan_bank_umum_lain_pada_bank, tabungan_bpr_lain_pada_bank, "
                                               "jumlah_alat_likuid, kewajiban_segera_dibayar, tabungan, deposito, "
                                               "jumlah_kewajiban_lancar, cash_ratio) FROM view_imp_lq005"));
    EXPECT_EQ(all("kivu_lq006"), "1:" + scalar("SELECT CONCAT_WS('|', " + FormSql::ColumnList(LQ006Descriptor()) +
                                               ") FROM view_imp_lq006"));
    EXPECT_EQ(scalar("SELECT periode_data FROM kivu_lq006"), "2026-12-11");
    EXPECT_EQ(all("kivu_op003"),
              "8:" + scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', 'D', sandi_kantor, jenis_buku, tanggal, "
                            "jumlah_stok_awal, tambahan_stok, jumlah_digunakan, jumlah_rusak, jumlah_hilang, "
                            "jumlah_stok_akhir) ORDER BY 1 SEPARATOR ';') FROM view_imp_op003"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op003 WHERE jumlah_stok_akhir <> jumlah_stok_awal + tambahan_stok - "
                     "jumlah_digunakan - jumlah_rusak - jumlah_hilang OR tanggal <> '2026-12-11'"),
              "0");
}

// An import whose source is missing says so and leaves the table as it was: the view of LQ005-A and OP001-A,
// the core tables LQ006-A and OP003-A read.
TEST_F(LiquidityImports, MissingSourceLeavesTheTable) {
    struct Case {
        const FormDescriptor* d;
        QString source;
        QString message; // the start of it
    };
    const QList<Case> cases{
        {&LQ005Descriptor(), "view_imp_lq005", ""},
        {&OP001Descriptor(), "view_imp_op001", "Data view_imp_op001 tidak dapat dibaca, tabel kivu_op001 tidak diubah"},
        {&LQ006Descriptor(), "kredit_nominatif", "Data core tidak dapat dibaca, tabel kivu_lq006 tidak diubah"},
        {&OP003Descriptor(), "stok_buku_mutasi", "Data core tidak dapat dibaca, tabel kivu_op003 tidak diubah"},
    };
    handRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->table.toStdString());
        const QString before = all(c.d->table);
        exec("RENAME TABLE " + c.source + " TO gone_" + c.source);
        std::optional<ScopedRepair> renameBack(std::in_place,
                                               QStringList{"RENAME TABLE gone_" + c.source + " TO " + c.source});
        ScriptedPrompter prompter;
        Tfr_ReportList list(*c.d);
        import(list, prompter);
        renameBack.reset();
        EXPECT_EQ(all(c.d->table), before);
        ASSERT_EQ(prompter.messages().size(), 2);
        const ScriptedPrompter::Message& told = prompter.messages().last();
        EXPECT_EQ(told.kind, c.message.isEmpty() ? 0 : 2); // the database's error as the program shows errors
        EXPECT_TRUE(told.text.startsWith(c.message)) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(c.source)) << told.text.toStdString();
        EXPECT_FALSE(list.bt_import->isHidden() || !list.bt_import->isEnabled());
    }
    // A core schema that is not there at all.
    SessionCoreDatabase = databaseName() + "_tidak_ada";
    ScriptedPrompter prompter;
    Tfr_FormKivuOP003 list;
    import(list, prompter);
    EXPECT_TRUE(prompter.last().startsWith("Data core tidak dapat dibaca, tabel kivu_op003 tidak diubah"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op003"), "1");
}

// LQ006-A and OP003-A replace their table only when the core answered with rows, and then wholly or not at all.
TEST_F(LiquidityImports, CoreImportsReplaceOnlyWhatTheSourceAnswered) {
    handRows();
    struct Case {
        const FormDescriptor* d;
        QDate end;
    };
    // No loan book on the 10th; no stock movement before 2020.
    for (const Case& c :
         QList<Case>{{&LQ006Descriptor(), QDate(2026, 12, 10)}, {&OP003Descriptor(), QDate(2020, 1, 1)}}) {
        SCOPED_TRACE(c.d->table.toStdString());
        const QString before = all(c.d->table);
        ScriptedPrompter prompter;
        Tfr_ReportList list(*c.d);
        import(list, prompter, kStart, c.end);
        EXPECT_EQ(prompter.last(), "Maaf tidak ada data...!");
        EXPECT_EQ(all(c.d->table), before);
    }

    // A row the table refuses undoes the emptying and the rows before it.
    exec("CREATE TRIGGER t_refuse_op003 BEFORE INSERT ON kivu_op003 FOR EACH ROW "
         "BEGIN IF NEW.sandi_kantor = '003' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stok ditolak'; END IF; "
         "END");
    std::optional<ScopedRepair> repair1(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_refuse_op003"});
    const QString before = all("kivu_op003");
    ScriptedPrompter prompter;
    Tfr_FormKivuOP003 list;
    import(list, prompter);
    repair1.reset();
    EXPECT_EQ(all("kivu_op003"), before);
    EXPECT_TRUE(prompter.last().startsWith("Import dibatalkan, tabel kivu_op003 tidak diubah...!\r\n"))
        << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().contains("stok ditolak"));
    // Logged once the transaction is over, so the rollback does not take the log row with it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE error_msg LIKE '%stok ditolak%'"), "1");
}

// OP001-A's import is one transaction: a closing update that fails undoes the emptying and every day.
TEST_F(LiquidityImports, DailyCashIsAllOrNothing) {
    handRows();
    const QString before = all("kivu_op001");
    exec("CREATE TRIGGER t_refuse_update BEFORE UPDATE ON kivu_op001 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'saldo ditolak'");
    std::optional<ScopedRepair> repair2(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_refuse_update"});
    ScriptedPrompter prompter;
    Tfr_FormKivuOP001 list;
    import(list, prompter);
    repair2.reset();
    EXPECT_EQ(all("kivu_op001"), before);
    EXPECT_TRUE(prompter.last().startsWith("Import dibatalkan, tabel kivu_op001 tidak diubah...!\r\n"))
        << prompter.last().toStdString();
    EXPECT_FALSE(prompter.contains("Proses Import Selesai..."));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE error_msg LIKE '%saldo ditolak%'"), "1");
}

// A day the table refuses is logged and named in the closing message; the other days are imported.
TEST_F(LiquidityImports, DailyCashNamesAFailedDay) {
    exec("CREATE TRIGGER t_refuse_day BEFORE INSERT ON kivu_op001 FOR EACH ROW "
         "BEGIN IF NEW.tanggal = '2026-12-07' AND NEW.sandi_kantor = '003' THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'hari ditolak'; END IF; END");
    std::optional<ScopedRepair> repair3(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_refuse_day"});
    ScriptedPrompter prompter;
    Tfr_FormKivuOP001 list;
    import(list, prompter);
    repair3.reset();
    EXPECT_EQ(prompter.messages().last().kind, 2);
    EXPECT_EQ(prompter.last(), "Proses Import Selesai, kecuali tanggal 07/12/2026 yang gagal diimpor (lihat log)...!");
    // The server undid the refused day's statement whole: no office of that day is left half in.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op001"), "24");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op001 WHERE tanggal = '2026-12-07'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op001 WHERE saldo_akhir <> saldo_awal + debet - kredit"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE error_msg LIKE '%hari ditolak%' AND source_bin LIKE "
                     "'%view_imp_op001%'"),
              "1");
    EXPECT_FALSE(list.importLog->isHidden());
    EXPECT_TRUE(list.importLog->toPlainText().startsWith("Error : Tanggal :07/12/2026 (hari ditolak"))
        << list.importLog->toPlainText().toStdString();
}

// The period's days: the first always, a first day after the last imports that day alone, and a first day more
// than 31 days before the last (a missing closed date gives 1899) is refused before anything runs.
TEST_F(LiquidityImports, DailyCashPeriod) {
    struct Case {
        QDate first;
        QDate last;
        int days;
    };
    const QList<Case> cases{{kStart, kEnd, 7},
                            {QDate(2026, 12, 1), QDate(2026, 12, 7), 7},
                            {kEnd.addDays(-31), kEnd, 32},
                            {kEnd.addDays(-32), kEnd, 0},
                            {QDate(2026, 12, 9), QDate(2026, 12, 7), 1},
                            {DayZero(), kEnd, 0},
                            {QDate(), kEnd, 0}};
    for (const Case& c : cases) {
        const QList<QDate> days = DailyCashDays(c.first, c.last);
        EXPECT_EQ(days.size(), c.days) << c.first.toString(Qt::ISODate).toStdString();
        if (!days.isEmpty()) {
            EXPECT_EQ(days.first(), c.first);
            EXPECT_EQ(days.last(), c.days == 1 ? c.first : c.last);
        }
    }

    handRows();
    const QString before = all("kivu_op001");
    ScriptedPrompter prompter;
    Tfr_FormKivuOP001 list;
    import(list, prompter, DayZero(), kEnd);
    EXPECT_EQ(prompter.last(), "Periode 30/12/1899 s.d. 11/12/2026 lebih dari 31 hari, import dibatalkan...!\r\n"
                               "Periksa tanggal laporan terakhir (TGL_KIVU).");
    EXPECT_EQ(all("kivu_op001"), before);

    import(list, prompter, QDate(2026, 12, 9), QDate(2026, 12, 7));
    EXPECT_EQ(prompter.last(), "Proses Import Selesai...");
    EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*), ' ', MIN(tanggal), ' ', MAX(tanggal)) FROM kivu_op001"),
              "4 2026-12-09 2026-12-09");
    EXPECT_EQ(list.importGauge->maximum(), 1);
}

// A date search compares the typed text with the grid's dd/MM/yyyy, and a date the server finds is matched as a
// date: 2026-12-11 typed is 11 December, not the row that shows 12/11.
TEST_F(LiquidityImports, DateSearchFindsTheDayTyped) {
    exec("INSERT INTO kivu_lq005 (periode_data) VALUES ('2026-11-12'), ('2026-12-04'), ('2026-12-11')");
    exec("INSERT INTO kivu_lq006 (periode_data) VALUES ('2026-11-12'), ('2026-12-04'), ('2026-12-11')");
    exec("INSERT INTO kivu_op001 (sandi_kantor, tanggal, saldo_akhir) VALUES ('001', '2026-11-12', 1), "
         "('001', '2026-12-04', 1), ('001', '2026-12-11', 1)");
    const QList<QPair<QString, QString>> cases{{"2026-12-11", "2026-12-11"},
                                               {"2026-11-12", "2026-11-12"},
                                               {"11/12", "2026-12-11"},
                                               {" 12/11/2026 ", "2026-11-12"},
                                               {"04", "2026-12-04"}};
    ScriptedPrompter prompter;
    for (const FormDescriptor* d : {&LQ005Descriptor(), &LQ006Descriptor(), &OP001Descriptor()}) {
        Tfr_ReportList list(*d);
        list.show();
        list.FormActivate();
        for (const auto& [typed, found] : cases) {
            list.SelectRow(1);
            list.searchBox->setText(typed);
            Click(list.bt_search);
            EXPECT_EQ(list.CurrentRecord().value(d->searchColumn).toDate().toString(Qt::ISODate), found)
                << d->table.toStdString() << " " << typed.toStdString();
        }
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
}

QString golden(const QString& table) {
    QFile f(QString(KIVU_SOURCE_DIR) + "/tests/data/forms/" + table + ".txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "<missing " + f.fileName() + ">";
}

// One imported row of each form in the submission file: the ratios as "#0.00", the dates as yyyyMMdd.
TEST_F(LiquidityImports, GoldenSubmissionLineOfAnImportedRow) {
    for (const FormDescriptor* d : {&LQ005Descriptor(), &LQ006Descriptor(), &OP001Descriptor(), &OP003Descriptor()}) {
        ScriptedPrompter prompter;
        Tfr_ReportList list(*d);
        import(list, prompter);
    }
    QTemporaryDir dir;
    SubmissionExport e({"01020101", "600123", kEnd});
    ASSERT_EQ(e.WriteAll(dir.path()), SubmissionExport::Outcome::Complete);
    const QList<QPair<const FormDescriptor*, QString>> cases{{&LQ005Descriptor(), "D|20261211|"},
                                                             {&LQ006Descriptor(), "D|20261211|"},
                                                             {&OP001Descriptor(), "D|002|20261207|"},
                                                             {&OP003Descriptor(), "D|002|1|20261211|"}};
    for (const auto& [d, start] : cases) {
        SCOPED_TRACE(d->table.toStdString());
        QFile f(dir.filePath("01020101.600123." + d->kodeForm + ".20261211.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString line;
        for (const QString& l : QString::fromUtf8(f.readAll()).split("\r\n"))
            if (l.startsWith(start))
                line = l + "\r\n";
        EXPECT_EQ(line, golden(d->table));
    }
}

} // namespace
