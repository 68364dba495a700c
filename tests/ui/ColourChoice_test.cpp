/*
 * Checks that a colour survives the way from its stored integer to QColor and back, once through
 * the real colour dialog and once through the picker with scripted answers. The stored integer
 * carries red in the low byte, then green, then blue.
 */
#include "support/ScriptedPrompter.h"
#include "support/TestWindows.h"

#include "ui/ColourSelect.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kivu;

TEST(ColourChoice, ColourDialogConvertsToAndFromTheStoredValue) {
    QtPrompter prompter;
    QString title;
    // 240 * 65536 + 202 * 256 + 166 = 15780518, so the dialog must open with red 166, green 202,
    // blue 240.
    int value = 15780518; // light sky blue as stored
    QColor shown;
    // Queued before the call, because ChooseColour returns only after the modal dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentColor();
        title = dialog->windowTitle();
        dialog->setCurrentColor(QColor(0, 0, 255));
        dialog->accept();
    });
    EXPECT_TRUE(prompter.ChooseColour("Warna Latar", value));
    EXPECT_EQ(shown, QColor(166, 202, 240));
    EXPECT_EQ(title, "Warna Latar");
    EXPECT_EQ(value, 16711680) << "pure blue";

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(prompter.ChooseColour("Warna Latar", value));
    EXPECT_EQ(value, 16711680) << "a cancelled choice keeps the colour";
}

TEST(ColourChoice, PickerAsksThePrompterAndKeepsItsValueOnCancel) {
    ScriptedPrompter prompter;
    ColourSelect picker("Warna Item Terpilih");
    picker.SetValue(255);
    picker.show();
    EXPECT_EQ(picker.Colour(), QColor(255, 0, 0));
    prompter.colourAnswer(32768);
    Click(&picker);
    EXPECT_EQ(picker.Value(), 32768);
    EXPECT_EQ(picker.Colour(), QColor(0, 128, 0));
    prompter.colourCancel();
    Click(&picker);
    EXPECT_EQ(picker.Value(), 32768);
    EXPECT_EQ(prompter.colourCaptions(), QStringList({"Warna Item Terpilih", "Warna Item Terpilih"}));
    // The second question starts from 32768 (128 * 256, green 128), the answer kept from the
    // first.
    EXPECT_EQ(prompter.colourInitials(), QList<int>({255, 32768}));
}
