/*
 * Exercises the base window through SampleWindow, and the colour rules of its grids. The
 * BaseWindow tests cover required inputs, keys, skins and the digit filter; the GridColours tests
 * cover how setting texts become intervals and colours. LabelTextTest follows label texts from the
 * label_form row through FormCreate into a window, and back through EditLabels. A stored text
 * takes effect when a window is created, so those tests store the row first. SessionUser,
 * SessionDate and SessionGridColours are shared by the whole process: a value one test sets stays
 * for the next unless it is put back.
 */
#include "support/ScriptedPrompter.h"
#include "support/ServerTools.h"
#include "support/TestDatabase.h"

#include "core/Ini.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "ui/GridColourDelegate.h"
#include "ui/Skins.h"
#include "ui/Tfr_template.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace kivu;

namespace {

// A small window with one control of every kind the base window knows.
class SampleWindow : public Tfr_template {
public:
    // FormCreate comes last, so that it finds the controls named and the grid's model in place.
    explicit SampleWindow(bool create = true) {
        setObjectName("fr_Sample");
        Label1 = add<QLabel>("Label1");
        Label1->setText("Nama");
        ed_nama = add<QLineEdit>("ed_nama");
        memo = add<QPlainTextEdit>("memo");
        nilai = add<QDoubleSpinBox>("nilai");
        // The default maximum of a QDoubleSpinBox is 99.99, which would clamp the 1500000 used
        // below.
        nilai->setMaximum(1e12);
        tgl = add<QDateEdit>("tgl");
        cb_kode = add<QComboBox>("cb_kode");
        grid = add<QTableView>("grid");
        auto* model = new QStandardItemModel(2, 2, grid);
        model->setHeaderData(0, Qt::Horizontal, "No Rek");
        // The field name stays the same when the title changes. Label keys are built on it, as in
        // grid_no_rekening and width_nama.
        model->setHeaderData(0, Qt::Horizontal, "no_rekening", FieldNameRole);
        model->setHeaderData(1, Qt::Horizontal, "Nama");
        model->setHeaderData(1, Qt::Horizontal, "nama", FieldNameRole);
        grid->setModel(model);
        bt_save = add<QPushButton>("bt_save");
        if (create)
            FormCreate();
    }
    // The window is the parent and so deletes the control. The object name is what findChild and
    // the label keys go by.
    template <class W> W* add(const char* name) {
        auto* w = new W(this);
        w->setObjectName(name);
        return w;
    }
    QLabel* Label1;
    QLineEdit* ed_nama;
    QPlainTextEdit* memo;
    QDoubleSpinBox* nilai;
    QDateEdit* tgl;
    QComboBox* cb_kode;
    QTableView* grid;
    QPushButton* bt_save;
};

// One required input: its object name, the hint that names it to the user, and the line expected
// in the warning while it is empty.
struct RequiredCase {
    const char* control;
    const char* hint;
    const char* line;
};

} // namespace

// All empty inputs must be reported in one message, which is compared as a whole. The table
// therefore lists the controls in the order in which SampleWindow adds them.
TEST(BaseWindow, CheckRequiredFieldsNamesEveryEmptyRequiredInput) {
    ScriptedPrompter prompter;
    SessionDate = QDate(2026, 12, 4);
    SampleWindow w;
    const RequiredCase cases[] = {
        {"ed_nama", "Nama Nasabah", "Nama Nasabah masih kosong !\r\n"},
        {"memo", "Alamat", "Alamat masih kosong !\r\n"},
        {"nilai", "Plafond", "Plafond ada yang masih 0 !\r\n"},
        {"tgl", "Tanggal Akad", "Tanggal Akad belum diset atau sudah expired !\r\n"},
        {"cb_kode", "Kode Kantor", "Kode Kantor masih kosong !\r\n"},
    };
    w.tgl->setDate(SessionDate); // the working date itself counts as not set
    QString all;
    for (const RequiredCase& c : cases) {
        auto* control = w.findChild<QWidget*>(c.control);
        // Tag 1 makes an input required, and its hint becomes the name used in the message.
        Tfr_template::SetTag(control, 1);
        Tfr_template::SetHint(control, c.hint);
        all += c.line;
    }
    EXPECT_FALSE(w.CheckRequiredFields());
    EXPECT_EQ(prompter.last(), all);
    EXPECT_EQ(prompter.messages().last().kind, 2);
    EXPECT_EQ(w.ed_nama->palette().color(QPalette::Base), Tfr_template::RequiredColour());

    // Each one filled in turn drops its own line only.
    w.ed_nama->setText("  Budi ");
    w.memo->setPlainText("Jl. Mawar");
    w.nilai->setValue(1500000);
    // One day after the working date is enough for the date to count as set.
    w.tgl->setDate(SessionDate.addDays(1));
    w.cb_kode->addItem("Pusat", "001");
    w.cb_kode->setCurrentIndex(0);
    prompter.clear();
    EXPECT_TRUE(w.CheckRequiredFields());
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Blanks alone count as empty, although the name with blanks around it was accepted above.
    w.ed_nama->setText("   ");
    EXPECT_FALSE(w.CheckRequiredFields());
    EXPECT_EQ(prompter.last(), "Nama Nasabah masih kosong !\r\n");
}

// The inputs are just as empty as in the test above, but without tag 1 none of them is reported.
TEST(BaseWindow, InputsWithoutTagOneAreNotChecked) {
    ScriptedPrompter prompter;
    SampleWindow w;
    EXPECT_TRUE(w.CheckRequiredFields());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// The tags are set after FormCreate has run, so the colour has to be applied when the window is
// shown, not when it is created.
TEST(BaseWindow, RequiredInputsTurnYellowWhenShown) {
    SampleWindow w;
    Tfr_template::SetTag(w.ed_nama, 1);
    Tfr_template::SetTag(w.cb_kode, 1);
    w.show();
    EXPECT_EQ(w.ed_nama->palette().color(QPalette::Base), Tfr_template::RequiredColour());
    EXPECT_EQ(w.cb_kode->palette().color(QPalette::Base), Tfr_template::RequiredColour());
    EXPECT_NE(w.memo->palette().color(QPalette::Base), Tfr_template::RequiredColour());
}

TEST(BaseWindow, InputsKeepThePlainLookUnderADarkSkin) {
    const QString skin = CurrentSkinName();
    const bool skinOn = SkinActive();
    // The skin applies to the whole application, so the one in force is noted first and put back
    // at the end, after the inner block has destroyed the window.
    ApplySkin("Black Box (internal)", true);
    {
        SampleWindow w;
        Tfr_template::SetTag(w.ed_nama, 1);
        // A palette that the window sets itself must survive: neither the skin nor the plain white
        // look may replace the grey.
        QPalette grey = w.nilai->palette();
        grey.setColor(QPalette::Base, Qt::lightGray); // the window's own colour for a read-only input
        w.nilai->setPalette(grey);
        w.show();
        EXPECT_EQ(w.memo->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(w.memo->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(w.cb_kode->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(w.cb_kode->palette().color(QPalette::ButtonText), QColor(Qt::black));
        EXPECT_EQ(w.ed_nama->palette().color(QPalette::Base), Tfr_template::RequiredColour());
        EXPECT_EQ(w.nilai->palette().color(QPalette::Base), QColor(Qt::lightGray));
        EXPECT_NE(w.palette().color(QPalette::Window), QColor(Qt::white)); // the window itself is skinned
    }
    ApplySkin(skin, skinOn);
}

TEST(BaseWindow, EnterMovesOnEvenInAMemoAndEscCloses) {
    SampleWindow w;
    w.show();
    w.memo->setFocus();
    w.memo->setPlainText("baris");
    // A QPlainTextEdit would normally turn Return into a line break; here the key has to move the
    // focus instead.
    QTest::keyClick(w.memo, Qt::Key_Return);
    EXPECT_EQ(w.memo->toPlainText(), "baris"); // no line break
    EXPECT_NE(w.focusWidget(), w.memo);

    int clicks = 0;
    QObject::connect(w.bt_save, &QPushButton::clicked, [&] { ++clicks; });
    // With a default button set, Return in an edit clicks that button, and does so exactly once.
    w.bt_save->setDefault(true);
    QTest::keyClick(w.ed_nama, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    // Escape rejects the dialog: it is hidden with the result Rejected, while the object itself
    // lives on until the test ends.
    QTest::keyClick(w.ed_nama, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST(BaseWindow, DigitFilterLetsOnlyDigitsAndDotsThrough) {
    SampleWindow w;
    Tfr_template::InstallDigitFilter(w.ed_nama);
    // The letters and the minus sign are dropped one by one: "33a0-6.x" leaves "3306.".
    QTest::keyClicks(w.ed_nama, "33a0-6.x");
    EXPECT_EQ(w.ed_nama->text(), "3306.");
    QTest::keyClick(w.ed_nama, Qt::Key_Backspace);
    EXPECT_EQ(w.ed_nama->text(), "3306");
    // Only the digits 0 to 9: not other scripts' digits, not a pasted text.
    QKeyEvent arabicThree(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0663)));
    QApplication::sendEvent(w.ed_nama, &arabicThree);
    QApplication::clipboard()->setText("abc");
    QTest::keyClick(w.ed_nama, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.ed_nama->text(), "3306");
    // Editing keys must still work: the cursor moves in front of the 6, and Delete removes it.
    QTest::keyClick(w.ed_nama, Qt::Key_Left);
    QTest::keyClick(w.ed_nama, Qt::Key_Delete);
    EXPECT_EQ(w.ed_nama->text(), "330");
}

// A text that is not a whole number from 1 up falls back to 2; blanks around a valid number are
// ignored.
TEST(GridColours, BandingIntervalMendsValuesThatAreNotWholeNumbersFromOne) {
    const std::pair<const char*, int> cases[] = {{"1", 1},  {"3", 3},   {" 4 ", 4}, {"0", 2},
                                                 {"-1", 2}, {"abc", 2}, {"1.5", 2}, {"", 2}};
    for (const auto& [text, interval] : cases)
        EXPECT_EQ(GridColourDelegate::BandingInterval(text), interval) << text;

    // Rows count from zero here, but the banding fits a count from one. Interval 1 bands even row
    // 0; "0" is mended to 2, so row 0 stays plain and row 1 is banded.
    SessionGridColours.row = "1";
    EXPECT_TRUE(GridColourDelegate::IsBanded(0));
    SessionGridColours.row = "0";
    EXPECT_FALSE(GridColourDelegate::IsBanded(0));
    EXPECT_TRUE(GridColourDelegate::IsBanded(1));
    // Puts the defaults back, because later tests in the same process see these settings too.
    SessionGridColours = GridColours();
}

// 16711680 is 255 * 65536, so only the third byte is set and the colour is pure blue. A text that
// is not a number gives the fallback passed in, green in the last case.
TEST(GridColours, ValuesCarryRedInTheLowByte) {
    EXPECT_EQ(GridColourDelegate::ColourFromValue("255", Qt::black), QColor(255, 0, 0));
    EXPECT_EQ(GridColourDelegate::ColourFromValue("16711680", Qt::black), QColor(0, 0, 255));
    EXPECT_EQ(GridColourDelegate::ColourFromValue("15780518", Qt::black), QColor(166, 202, 240));
    EXPECT_EQ(GridColourDelegate::ColourFromValue("x", Qt::green), QColor(Qt::green));
}

class LabelTextTest : public DbSuite {
protected:
    void SetUp() override {
        exec("INSERT IGNORE INTO `user` (`user`, `password`, nama, `level`, kd_cabang) "
             "VALUES ('admin', MD5('admin123'), 'Admin', 1, '001')");
        exec("DELETE FROM label_form");
        // The label editor also writes to parameter, so a row from an earlier test has to go as
        // well.
        exec("DELETE FROM parameter WHERE id = 'Label1'");
        SessionUser = "admin";
    }
    // Loaded "Y" puts the text in force for windows created afterwards; with "N" it is merely
    // stored.
    void storeText(const QString& text, const char* loaded) {
        QSqlQuery q(dm_bpr1().Connection());
        q.prepare("INSERT INTO label_form (nama_form, file_label, loaded) VALUES ('fr_Sample', ?, ?)");
        q.addBindValue(text);
        q.addBindValue(QString(loaded));
        ASSERT_TRUE(q.exec());
    }
    static QString storedText() { return scalar("SELECT COALESCE(MAX(file_label), '') FROM label_form"); }
    // One entry of the stored text, read as the INI text it is.
    static QString stored(const QString& key) {
        const QString file = programFolder() + "stored.ini";
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(storedText().toLatin1());
        f.close();
        return IniReadString(file, "fr_Sample", key, "<none>");
    }
};

// The same text is stored twice, once in force and once not. In force, it replaces caption, tag,
// hint, column title and column width; otherwise each keeps its design value. The two label files
// must be gone afterwards in both cases.
TEST_F(LabelTextTest, LoadedTextReplacesDesignTextsOtherwiseTheDesignStays) {
    const QString text = "[fr_Sample]\r\nLabel1=Nama Debitur\r\ntag_ed_nama=1\r\nhint_ed_nama=Nama Lengkap\r\n"
                         "grid_no_rekening=Rekening\r\nwidth_nama=250\r\n";
    for (const char* loaded : {"Y", "N"}) {
        exec("DELETE FROM label_form");
        storeText(text, loaded);
        SampleWindow w;
        const bool inForce = QString(loaded) == "Y";
        EXPECT_EQ(w.LabelTextInForce(), inForce);
        EXPECT_EQ(w.Label1->text(), inForce ? "Nama Debitur" : "Nama");
        EXPECT_EQ(Tfr_template::TagOf(w.ed_nama), inForce ? 1 : 0);
        EXPECT_EQ(Tfr_template::HintOf(w.ed_nama), inForce ? "Nama Lengkap" : "");
        EXPECT_EQ(w.grid->model()->headerData(0, Qt::Horizontal).toString(), inForce ? "Rekening" : "No Rek");
        // The width is compared only when the text sets it; the design width is left to the view's
        // default.
        if (inForce) {
            EXPECT_EQ(w.grid->columnWidth(1), 250);
        }
        EXPECT_FALSE(QFile::exists(Tfr_template::LabelFilePath()));
        EXPECT_FALSE(QFile::exists(w.FormLabelFilePath()));
    }
}

// "Label1=Nama" repeats the design caption, so creating the window as administrator removes it
// from the stored text, while the hint, which differs from the design, stays.
TEST_F(LabelTextTest, AdministratorsCreationDropsEntriesEqualToTheDesign) {
    storeText("[fr_Sample]\r\nLabel1=Nama\r\nhint_ed_nama=Nama Lengkap\r\n", "Y");
    SampleWindow w;
    EXPECT_EQ(stored("Label1"), "<none>");
    EXPECT_EQ(stored("hint_ed_nama"), "Nama Lengkap");
    // A required edit without its own hint is named by its component name.
    EXPECT_EQ(Tfr_template::HintOf(w.nilai), "nilai");
}

TEST_F(LabelTextTest, LabelEditorStoresAnswersForLabelsAndEdits) {
    ScriptedPrompter prompter;
    SampleWindow w;
    // With tag 1 on the label, its new caption is expected in the parameter table too, under the
    // label's name.
    Tfr_template::SetTag(w.Label1, 1);
    prompter.inputAnswer("Nama Debitur");
    w.EditLabels(w.Label1);
    EXPECT_EQ(w.Label1->text(), "Nama Debitur");
    EXPECT_EQ(stored("Label1"), "Nama Debitur");
    EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'Label1'"), "Nama Debitur");
    // The first answer creates the row with loaded 'N': the text is saved but not yet in force for
    // new windows.
    EXPECT_EQ(scalar("SELECT loaded FROM label_form WHERE nama_form = 'fr_Sample'"), "N");

    // An edit asks two questions, first the tag and then the hint, so the answers are queued in
    // that order.
    prompter.inputAnswer("1");
    prompter.inputAnswer("Nama Lengkap");
    w.EditLabels(w.ed_nama);
    EXPECT_EQ(prompter.inputCaptions(), QStringList({"Change Caption", "Change Tag", "Change Hint"}));
    EXPECT_EQ(Tfr_template::TagOf(w.ed_nama), 1);
    EXPECT_EQ(Tfr_template::HintOf(w.ed_nama), "Nama Lengkap");
    // The second edit must add its entries to the stored text, not replace what the label's edit
    // put there.
    EXPECT_EQ(stored("Label1"), "Nama Debitur");
    EXPECT_EQ(stored("tag_ed_nama"), "1");
    EXPECT_EQ(stored("hint_ed_nama"), "Nama Lengkap");
    EXPECT_FALSE(QFile::exists(Tfr_template::LabelFilePath()));

    // A tag that is not a number stops the edit with an error and no crash.
    prompter.inputAnswer("satu");
    // Only one answer is queued: the edit ends at the tag, before the hint is asked, and the old
    // tag stays. Kind 0 is how the prompter records an error box.
    w.EditLabels(w.ed_nama);
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.messages().last().kind, 0);
    EXPECT_EQ(Tfr_template::TagOf(w.ed_nama), 1);
}

TEST_F(LabelTextTest, RightClickOpensTheEditorOnLabelsAndOnEditsOnlyWithATextInForce) {
    ScriptedPrompter prompter;
    SampleWindow w;
    w.show();
    prompter.inputAnswer("Nama Debitur");
    QTest::mouseClick(w.Label1, Qt::RightButton);
    EXPECT_EQ(w.Label1->text(), "Nama Debitur");
    QTest::mouseClick(w.ed_nama, Qt::RightButton); // no label text in force: not attached
    EXPECT_EQ(prompter.inputCaptions(), QStringList{"Change Caption"});

    exec("UPDATE label_form SET loaded = 'Y'");
    // A second window is needed, because the first was created without a text in force and its
    // edits have no editor attached.
    SampleWindow again;
    again.show();
    EXPECT_EQ(again.Label1->text(), "Nama Debitur");
    prompter.inputAnswer("0");
    prompter.inputAnswer("Nama");
    QTest::mouseClick(again.ed_nama, Qt::RightButton);
    // The grid asks for one title per column, so two answers are needed, in column order.
    prompter.inputAnswer("Rekening");
    prompter.inputAnswer("Nama Debitur");
    // Mouse events of a table view arrive at its viewport, so the click has to go there and not to
    // the grid itself.
    QTest::mouseClick(again.grid->viewport(), Qt::RightButton);
    EXPECT_EQ(again.grid->model()->headerData(0, Qt::Horizontal).toString(), "Rekening");
    EXPECT_EQ(stored("grid_no_rekening"), "Rekening");
    EXPECT_EQ(stored("grid_nama"), "Nama Debitur");
    // Every queued answer must have been used, which shows that no expected question was left out.
    EXPECT_EQ(prompter.pendingAnswers(), 0);
}

// Passing the window itself stands for a click on its background. With nothing stored there is
// nothing to edit, so neither a message nor a new row may result.
TEST_F(LabelTextTest, BackgroundClickWithoutStoredTextIsQuiet) {
    ScriptedPrompter prompter;
    SampleWindow w;
    w.EditLabels(&w);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM label_form"), "0");
}

TEST_F(LabelTextTest, UsersWhoAreNotAdministratorsAreNotAsked) {
    ScriptedPrompter prompter; // any input box would fail the test
    exec("INSERT IGNORE INTO `user` (`user`, `password`, nama, `level`, kd_cabang) "
         "VALUES ('operator', MD5('x'), 'Op', 2, '001')");
    SessionUser = "operator";
    SampleWindow w;
    w.EditLabels(w.Label1);
    EXPECT_EQ(w.Label1->text(), "Nama");
    // The session user outlives the test, so the administrator is put back.
    SessionUser = "admin";
}

// A right click on a label after the connection dropped shows the error instead of throwing it out of the event
// loop; the window stays, and once the connection is back the editor works again.
TEST_F(LabelTextTest, RightClickAfterTheConnectionDroppedShowsTheError) {
    ScriptedPrompter prompter;
    SampleWindow w;
    w.show();
    KillDataModuleConnection();
    EXPECT_NO_THROW(QTest::mouseClick(w.Label1, Qt::RightButton));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, 0);
    EXPECT_FALSE(prompter.last().isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Label1->text(), "Nama");

    // The test does not reconnect by itself: the same window has to get a working connection again
    // on the next click.
    prompter.inputAnswer("Nama Debitur");
    QTest::mouseClick(w.Label1, Qt::RightButton);
    EXPECT_EQ(w.Label1->text(), "Nama Debitur");
}
