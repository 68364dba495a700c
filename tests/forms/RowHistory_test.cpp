#include "FormsTestKit.h"

#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/framework/Tfr_Riwayat.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"

#include "db/Tdm_bpr1.h"

#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>

using namespace kivu;

namespace {

class RowHistory : public FormsSuite {
protected:
    RowHistory() : FormsSuite({{"kivu_riwayat", "kivu_lq003"}}) {}
    void SetUp() override {
        FormsSuite::SetUp();
        InsertCustomer("T0001", "SITI AMINAH", "3310010101");
    }
    // The history rows of an action, oldest first: "column:old>new" ("-" for no value).
    static QString changes(const QString& aksi) {
        return scalar("SELECT GROUP_CONCAT(CONCAT(kolom, ':', COALESCE(nilai_lama, '-'), '>', COALESCE(nilai_baru, "
                      "'-')) ORDER BY id SEPARATOR ' ') FROM kivu_riwayat WHERE aksi = '" +
                      aksi + "'");
    }
    // The list window of the demo week, open and active as the console leaves it.
    static void openWeek(Tfr_ReportList& list) {
        list.PeriodStart = QDate(2026, 12, 5);
        list.PeriodEnd = QDate(2026, 12, 11);
        ShowActive(&list);
        list.FormActivate();
    }
    // Tambah of customer T0001 through the LQ003-A list window and its entry dialog.
    static void tambahLq003(Tfr_FormKivuLQ003& list, double nominal) {
        OnNextWindow<Tfr_EntryFormKivuLQ003>([nominal](Tfr_EntryFormKivuLQ003* e) {
            ShowActive(e);
            TypeInto(*e, "nomor_cif", "T0001");
            TypeInto(*e, "sandi_jenis_dpk", "2");
            e->setAmount("nominal", nominal);
            Click(e->findChild<QPushButton*>("bt_save"));
        });
        Click(list.bt_tambah);
    }
    // Edit of the current row's nominal.
    static void editLq003(Tfr_FormKivuLQ003& list, double nominal) {
        OnNextWindow<Tfr_EntryFormKivuLQ003>([nominal](Tfr_EntryFormKivuLQ003* e) {
            e->setAmount("nominal", nominal);
            Click(e->findChild<QPushButton*>("bt_save"));
        });
        Click(list.bt_edit);
    }
};

// The cells of the Riwayat window that F7 opens on the list's current row, top row first.
QList<QStringList> shownByF7(Tfr_ReportList& list) {
    QList<QStringList> rows;
    QString caption;
    OnNextWindow<Tfr_Riwayat>([&](Tfr_Riwayat* w) {
        caption = w->lb_kunci->text();
        QStandardItemModel* m = w->Rows();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->item(r, c)->text();
            rows << cells;
        }
        Click(w->bt_close);
    });
    list.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
    QTest::keyClick(list.rowsGrid, Qt::Key_F7);
    EXPECT_FALSE(caption.isEmpty()) << "F7 opened no Riwayat window";
    return rows;
}

} // namespace

// An Edit of two amounts keeps two rows, old and new; F7 shows them newest first in the program's formats, above
// the fill that brought the row.
TEST_F(RowHistory, EditOfTwoAmountsShowsTwoRowsUnderF7) {
    fillDemoWeek();
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM kivu_riwayat WHERE aksi = 'Fill' AND `user` = 'admin' AND jumlah_sebelum = 0 "
               "AND tgl_laporan = '2026-12-11'"),
        scalar("SELECT COUNT(*) FROM kivu_ref_kode_form"));
    const QString cr006Rows = scalar("SELECT COUNT(*) FROM kivu_cr006");
    EXPECT_EQ(scalar("SELECT jumlah_sesudah FROM kivu_riwayat WHERE aksi = 'Fill' AND kode_form = '0000'"), cr006Rows);

    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    ShowActive(&list);
    list.FormActivate();
    const QString account = list.CurrentRecord().value("no_rekening").toString();
    ASSERT_FALSE(account.isEmpty());
    const QString before =
        scalar("SELECT CONCAT(plafon_awal, '/', plafon_efektif) FROM kivu_cr006 WHERE no_rekening = '" + account + "'");
    OnNextWindow<Tfr_EntryFormKivuCR006>([](Tfr_EntryFormKivuCR006* e) {
        e->setAmount("plafon_awal", 61234567);
        e->setAmount("plafon_efektif", 55500000.5);
        Click(e->findChild<QPushButton*>("bt_save"));
    });
    Click(list.bt_edit);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" / ").toStdString();
    const QStringList old = before.split('/');
    EXPECT_EQ(changes("Edit"), "plafon_awal:" + old[0] + ">61234567 plafon_efektif:" + old[1] + ">55500000.5");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT CONCAT(kunci, '/', `user`, '/', tgl_laporan)) FROM kivu_riwayat "
                     "WHERE aksi = 'Edit'"),
              account + "/admin/2026-12-11");

    const QList<QStringList> shown = shownByF7(list);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/20\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(shown[0][0]).hasMatch())
        << shown[0][0].toStdString();
    EXPECT_EQ(shown[0].mid(3, 5), QStringList({"Edit", account, "plafon_efektif",
                                               FormSql::FormatAmount(old[1].toDouble()), "55,500,000.50"}));
    EXPECT_EQ(shown[1].mid(3, 5),
              QStringList({"Edit", account, "plafon_awal", FormSql::FormatAmount(old[0].toDouble()), "61,234,567.00"}));
    EXPECT_EQ(shown[2][3], "Fill");
    EXPECT_EQ(shown[2].mid(8), QStringList({"0", FormSql::FormatCount(cr006Rows.toLongLong())}));
}

// Tambah and Delete keep every column of the row, a fill one row for the form with its counts.
TEST_F(RowHistory, TambahDeleteAndFillKeepTheirRows) {
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    openWeek(list);
    tambahLq003(list, 99.25);
    EXPECT_EQ(changes("Tambah"), "flag_detail:->D no_cif:->T0001 nama_nasabah:->SITI AMINAH no_identitas:->3310010101 "
                                 "jenis_dpk:->2 nominal:->99.25");
    editLq003(list, 99.25); // nothing changed: nothing to keep
    EXPECT_EQ(changes("Edit"), "");

    prompter.answerYes();
    Click(list.bt_delete);
    EXPECT_EQ(changes("Delete"), "flag_detail:D>- no_cif:T0001>- nama_nasabah:SITI AMINAH>- "
                                 "no_identitas:3310010101>- jenis_dpk:2>- nominal:99.25>-");

    tambahLq003(list, 5);
    prompter.answerYes();
    Click(list.bt_import);
    EXPECT_EQ(scalar("SELECT CONCAT_WS('/', kode_form, kunci, kolom, jumlah_sebelum, jumlah_sesudah) FROM kivu_riwayat "
                     "WHERE aksi = 'Fill'"),
              "0800/1/" + scalar("SELECT COUNT(*) FROM kivu_lq003"));
    // Without rows the window shows the form's history: the fill first, then both Tambahs and the Delete.
    exec("DELETE FROM kivu_lq003");
    list.FormActivate();
    const QList<QStringList> shown = shownByF7(list);
    QStringList actions;
    for (const QStringList& row : shown)
        if (actions.isEmpty() || actions.last() != row[3])
            actions << row[3];
    EXPECT_EQ(actions, QStringList({"Fill", "Tambah", "Delete", "Tambah"}));
}

// A change whose history cannot be written is not kept: Edit, Delete and the form's Import leave the table as it was
// and say why.
TEST_F(RowHistory, ChangeWithoutItsHistoryIsRolledBack) {
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    openWeek(list);
    tambahLq003(list, 10);
    exec("RENAME TABLE kivu_riwayat TO kivu_riwayat_off");
    ScopedRepair repair({"RENAME TABLE kivu_riwayat_off TO kivu_riwayat"});

    struct Case {
        const char* name;
        std::function<void()> act;
        QString message;
    };
    const QList<Case> cases{
        {"edit", [&] { editLq003(list, 20); }, "Data gagal disimpan...!"},
        {"tambah over the key",
         [&] {
             prompter.answerYes();
             tambahLq003(list, 30);
         },
         "Data gagal disimpan...!"},
        {"delete",
         [&] {
             prompter.answerYes();
             Click(list.bt_delete);
         },
         "Data gagal dihapus...!"},
        {"import",
         [&] {
             prompter.answerYes();
             Click(list.bt_import);
         },
         "Riwayat perubahan tidak dapat dicatat, import dibatalkan...!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        c.act();
        EXPECT_EQ(scalar("SELECT CONCAT(COUNT(*), ':', GROUP_CONCAT(no_cif, '=', nominal)) FROM kivu_lq003"),
                  "1:T0001=10");
        ASSERT_FALSE(prompter.texts().isEmpty());
        EXPECT_TRUE(prompter.last().startsWith(c.message)) << prompter.last().toStdString();
        EXPECT_TRUE(prompter.last().contains("kivu_riwayat")) << prompter.last().toStdString();
    }
}
