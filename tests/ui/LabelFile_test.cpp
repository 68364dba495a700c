/*
 * Follows label texts between the label_form table, the label file on disk and the captions of a
 * window. LabelWindow takes the stored text in its constructor through FormCreate, and EditLabels
 * carries an answer back to the table. One test sends characters outside Latin-1 both ways; the
 * other makes the program folder unwritable and expects a warning, the design texts and an
 * unchanged row.
 */
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UnwritableFolder.h"

#include "core/Ini.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "ui/Tfr_template.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kivu;

namespace {

// Characters of the Windows code page outside Latin-1, and one inside it.
const QString kCaption = QString::fromUtf8("Saldo \u201cAkhir\u201d \u2013 Rp \u20ac\u2026 Nasabah\u2019s (\u00e9)");

// The smallest window with a label and an edit. Its object name matches both the nama_form and the
// INI section that the tests store; the object names of the controls appear in the keys Label1 and
// hint_ed_nama. FormCreate applies the texts, so it must come after the names are set.
class LabelWindow : public Tfr_template {
public:
    LabelWindow() {
        setObjectName("fr_LabelUji");
        Label1 = new QLabel("Nama", this);
        Label1->setObjectName("Label1");
        ed_nama = new QLineEdit(this);
        ed_nama->setObjectName("ed_nama");
        FormCreate();
    }
    QLabel* Label1;
    QLineEdit* ed_nama;
};

// Notes the label file's mode while the editor asks its question (the file exists only then).
class ModeWatchingPrompter : public ScriptedPrompter {
public:
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override {
        modes << QFile::permissions(Tfr_template::LabelFilePath());
        return ScriptedPrompter::InputBox(caption, prompt, value);
    }
    QList<QFile::Permissions> modes;
};

} // namespace

class LabelFileTest : public DbSuite {
protected:
    // The tests share the suite's database, so each starts by emptying label_form. INSERT IGNORE
    // keeps an administrator who is already there.
    void SetUp() override {
        exec("INSERT IGNORE INTO `user` (`user`, `password`, nama, `level`, kd_cabang) "
             "VALUES ('admin', MD5('admin123'), 'Admin', 1, '001')");
        exec("DELETE FROM label_form");
        SessionUser = "admin";
    }
    // The text is bound as a parameter, so its quotes and line breaks need no escaping. With
    // loaded = 'Y' the next window created uses it.
    static void storeText(const QString& text) {
        QSqlQuery q(dm_bpr1().Connection());
        q.prepare("INSERT INTO label_form (nama_form, file_label, loaded) VALUES ('fr_LabelUji', ?, 'Y')");
        q.addBindValue(text);
        ASSERT_TRUE(q.exec());
    }
    // MAX over an empty table gives NULL, which COALESCE turns into an empty string.
    static QString storedText() { return scalar("SELECT COALESCE(MAX(file_label), '') FROM label_form"); }
};

TEST_F(LabelFileTest, TextsKeepTheirWindowsCodePageCharactersBothWays) {
    // Stored text in force: the caption shows as stored, and the administrator's creation keeps it.
    storeText("[fr_LabelUji]\r\nLabel1=" + kCaption + "\r\nhint_ed_nama=Nama \u2013 Lengkap\r\n");
    {
        LabelWindow w;
        EXPECT_EQ(w.Label1->text(), kCaption);
        EXPECT_EQ(Tfr_template::HintOf(w.ed_nama), QString::fromUtf8("Nama \u2013 Lengkap"));
        EXPECT_TRUE(storedText().contains("Label1=" + kCaption)) << storedText().toStdString();
    }
    // An answer typed into the label editor is stored and shown unchanged.
    ModeWatchingPrompter prompter;
    LabelWindow w;
    const QString answer = QString::fromUtf8("\u2018Kode\u2019 \u2014 \u20ac 5\u2026");
    prompter.inputAnswer(answer);
    w.EditLabels(w.Label1);
    EXPECT_EQ(w.Label1->text(), answer);
    EXPECT_TRUE(storedText().contains("Label1=" + answer)) << storedText().toStdString();
    // A question mark is what a conversion to Latin-1 leaves in place of a character it lacks.
    EXPECT_FALSE(storedText().contains('?'));
    // A label brings up one question only, so one mode is noted.
    ASSERT_EQ(prompter.modes.size(), 1);
    // Qt reports the owner's rights and, separately, those of the current user. For a file of this
    // process both are read and write; group and others must have none.
    EXPECT_EQ(prompter.modes[0], QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "label.ini is private while it exists";
    EXPECT_FALSE(QFile::exists(Tfr_template::LabelFilePath()));
}

TEST_F(LabelFileTest, UnwritableProgramFolderWarnsAndStoresNothing) {
    storeText("[fr_LabelUji]\r\nLabel1=Nama Debitur\r\n");
    const QString before = storedText();
    const QString folder = ProgramFolder;
    const QString ini = IniFilePath;
    for (const UnwritableFolder::Kind kind : {UnwritableFolder::Full, UnwritableFolder::ReadOnly}) {
        UnwritableFolder unwritable(kind, {});
        ASSERT_TRUE(unwritable.ok()) << "kind " << kind;
        // Only the program folder moves; the INI path stays as it was, so the failure concerns the
        // label file alone.
        SetProgramPaths(unwritable.path(), ini);
        // Created before the window, because the warning already comes from the window's
        // constructor.
        ScriptedPrompter prompter;
        LabelWindow w; // the label file cannot be written: the design texts stay
        EXPECT_EQ(w.Label1->text(), "Nama") << unwritable.how().toStdString();
        ASSERT_FALSE(prompter.messages().isEmpty()) << unwritable.how().toStdString();
        EXPECT_EQ(prompter.messages().last().kind, 2);
        EXPECT_TRUE(
            prompter.last().startsWith("Setting tidak dapat disimpan ke berkas " + Tfr_template::LabelFilePath()))
            << prompter.last().toStdString();
        prompter.clear();
        w.EditLabels(w.Label1); // nothing asked, nothing stored
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].kind, 2);
        EXPECT_EQ(storedText(), before);
        // A failed write must not leave a partial or temporary file behind either.
        EXPECT_TRUE(unwritable.names().isEmpty());
        SetProgramPaths(folder, ini);
    }
}
