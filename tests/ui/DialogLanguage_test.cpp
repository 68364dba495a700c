/*
 * Checks that the dialogs QtPrompter opens show Indonesian texts. Each test registers a callback
 * with OnNextWindow before it calls the prompter, because that call returns only once the dialog
 * is answered. The callback collects the texts into variables of the test and closes the dialog by
 * key; the expectations run after the prompter has returned. The folder and colour tests insist on
 * InstallDialogTranslations first and pass the collected texts to englishIn, which must find
 * nothing.
 */
#include "support/TestWindows.h"

#include "ui/QtPrompter.h"
#include "ui/Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kivu;

namespace {

// The ampersand marks a button's shortcut letter. Left in, it would split a word: "Ca&ncel" would
// reach englishIn as "Ca" and "ncel" and go unnoticed.
QString plain(QString text) {
    return text.remove('&');
}

// Every text a clerk can read on the window: title, labels, button captions, tool tips, list entries and
// column titles (file and folder names are the clerk's own data and are left out).
QStringList visibleTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo leaves out the widgets that are hidden inside the window, whose texts nobody
        // sees.
        if (!w->isVisibleTo(window))
            continue;
        texts << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            texts << line->placeholderText();
    }
    // Blank tool tips and placeholders go, so that an empty result really means that no text was
    // found.
    texts.removeAll(QString());
    for (QString& t : texts)
        t = plain(t);
    return texts;
}

// The English words of Qt's own dialogs; "Folder", "OK" and "HTML" are Indonesian usage too.
QStringList englishIn(const QStringList& texts) {
    // Words are compared whole and in lower case: "Create New Folder" is reported for "create" and
    // "new", while "Tinggi" is not, although it contains "in". A new entry must not be a word that
    // the Indonesian texts use as well.
    static const QSet<QString> english{
        "look",      "in",     "back",    "forward", "parent", "directory", "directories", "create",   "new",
        "list",      "view",   "detail",  "name",    "size",   "type",      "date",        "modified", "computer",
        "files",     "file",   "of",      "choose",  "cancel", "open",      "select",      "color",    "colors",
        "basic",     "custom", "add",     "pick",    "screen", "hue",       "sat",         "val",      "red",
        "green",     "blue",   "alpha",   "channel", "yes",    "no",        "not",         "found",    "please",
        "verify",    "the",    "correct", "was",     "given",  "enter",     "value",       "sidebar",  "places",
        "go",        "to",     "mode",    "change",  "show",   "hidden",    "delete",      "rename",   "drive",
        "bookmarks", "save",   "my"};
    QStringList found;
    static const QRegularExpression word("[A-Za-z]+");
    for (const QString& t : texts)
        for (auto it = word.globalMatch(t); it.hasNext();)
            if (const QString w = it.next().captured().toLower(); english.contains(w))
                found << t;
    // A text with several English words was added once for each; the failure message should name
    // it once.
    found.removeDuplicates();
    return found;
}

// Sorted, so the expected lists do not depend on the order in which the platform style lays out
// the buttons. They must be written in sorted order themselves, as in "Tidak", "Ya".
QStringList buttonTexts(QWidget* box) {
    QStringList texts;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(box) && !b->text().isEmpty())
            texts << plain(b->text());
    texts.sort();
    return texts;
}

} // namespace

TEST(DialogLanguage, QuestionsAndInputBoxesHaveIndonesianButtons) {
    QtPrompter prompter;
    struct Case {
        int kind;
        QStringList buttons;
        QString defaultButton;
        bool enterAnswer;
    };
    // Enter confirms kinds 1 and 2, but on kind 3 it lands on "Tidak", so the answer is false. An
    // empty defaultButton means that the default is not checked for that kind.
    const Case cases[] = {{1, {"OK"}, "", true}, {2, {"OK"}, "", true}, {3, {"Tidak", "Ya"}, "Tidak", false}};
    for (const Case& c : cases) {
        QStringList seen;
        QString defaultButton;
        OnNextWindow<QMessageBox>([&](QMessageBox* box) {
            seen = buttonTexts(box);
            if (box->defaultButton())
                defaultButton = plain(box->defaultButton()->text());
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(prompter.ShowMsg(c.kind, "Lanjutkan ?"), c.enterAnswer) << c.kind;
        EXPECT_EQ(seen, c.buttons) << c.kind;
        if (!c.defaultButton.isEmpty()) {
            EXPECT_EQ(defaultButton, c.defaultButton) << c.kind;
        }
    }

    QStringList seen;
    OnNextWindow<QMessageBox>([&](QMessageBox* box) {
        seen = buttonTexts(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    prompter.ShowError("Perhatian", "Gagal");
    EXPECT_EQ(seen, QStringList{"OK"});

    // The input box: Indonesian buttons, and wide enough to show its whole title.
    const QString title = "Setting Max. Record Per File";
    int width = 0, titleWidth = 0;
    // The title is measured in the box's own font, and the box must be more than 100 pixels wider
    // than that. Escape then cancels, which must return false and leave the value at "20".
    OnNextWindow<QInputDialog>([&](QInputDialog* box) {
        seen = buttonTexts(box);
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QString value = "20";
    EXPECT_FALSE(prompter.InputBox(title, "Jumlah Max", value));
    EXPECT_EQ(seen, QStringList({"Batal", "OK"}));
    EXPECT_GT(width, titleWidth + 100) << "room for the title beside the window's buttons";
    EXPECT_EQ(value, "20");
}

// Two dialogs are nested here: the folder dialog, and the error box it opens for a folder that
// does not exist. Their texts are collected separately and both must be free of English.
TEST(DialogLanguage, FolderDialogAndItsMissingFolderErrorAreIndonesian) {
    ASSERT_TRUE(InstallDialogTranslations());
    QTemporaryDir folder;
    QtPrompter prompter;
    QStringList dialogTexts, errorTexts;
    OnNextWindow<QFileDialog>([&](QFileDialog* dialog) {
        dialogTexts = visibleTexts(dialog);
        // The clerk types a folder that does not exist and presses Enter.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        // What is typed replaces any name the dialog has already filled in.
        name->selectAll();
        // Registered before Enter is sent, because the error box opens in response to that key and
        // has to be answered before the folder dialog can go on.
        OnNextWindow<QMessageBox>([&](QMessageBox* error) {
            errorTexts = visibleTexts(error);
            errorTexts << plain(error->text());
            QTest::keyClick(error, Qt::Key_Return);
            // The Escape for the folder dialog waits for the event loop, so that the error box can
            // close first. With the dialog as context, the timer does not fire once the dialog is
            // gone.
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        });
        QTest::keyClicks(name, "tidak_ada");
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.ChooseFolder("Pilih Folder Penyimpanan", folder.path()), QString());
    // Without this check a callback that never ran would pass, since englishIn finds nothing in an
    // empty list.
    ASSERT_FALSE(dialogTexts.isEmpty());
    EXPECT_TRUE(dialogTexts.contains("Pilih Folder Penyimpanan"));
    EXPECT_EQ(englishIn(dialogTexts), QStringList()) << dialogTexts.join(" | ").toStdString();
    ASSERT_FALSE(errorTexts.isEmpty()) << "no error for a missing folder";
    EXPECT_TRUE(errorTexts.join("\n").contains("Folder tidak ditemukan")) << errorTexts.join(" | ").toStdString();
    EXPECT_EQ(englishIn(errorTexts), QStringList()) << errorTexts.join(" | ").toStdString();
}

// The same check for the colour dialog, which is cancelled by Escape, so ChooseColour must return
// false.
TEST(DialogLanguage, ColourDialogIsIndonesian) {
    ASSERT_TRUE(InstallDialogTranslations());
    QtPrompter prompter;
    QStringList texts;
    OnNextWindow<QColorDialog>([&](QColorDialog* dialog) {
        texts = visibleTexts(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    int colour = 255;
    EXPECT_FALSE(prompter.ChooseColour("Warna Latar", colour));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(englishIn(texts), QStringList()) << texts.join(" | ").toStdString();
}
