/*
 * Checks title, icon, text and default answer of each message kind on a real QMessageBox.
 * showAndPressEnter queues an observer and then calls ShowMsg, which blocks until the box is
 * answered; the observer notes the box in a Seen and presses Enter, and that lets ShowMsg return.
 */
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kivu;

namespace {

struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
};

// Shows the box, notes what it looks like, answers it with Enter.
bool showAndPressEnter(int kind, const QString& text, Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            // topLevelWidgets also lists hidden windows, so only a box on screen is noted and
            // answered.
            if (!box || !box->isVisible())
                continue;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            if (QPushButton* b = box->defaultButton())
                seen.defaultButton = box->button(QMessageBox::No) == b ? "No" : b->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QtPrompter prompter;
    return prompter.ShowMsg(kind, text);
}

} // namespace

TEST(QtPrompter, MessageKindsHaveTheirTitleIconAndDefaultAnswer) {
    struct Case {
        int kind;
        const char* title;
        QMessageBox::Icon icon;
        bool enterAnswer;
    };
    const Case cases[] = {
        {1, "Informasi", QMessageBox::Information, true},
        {2, "Perhatian", QMessageBox::Warning, true},
        {3, "Konfirmasi", QMessageBox::Question, false}, // No is the default
    };
    for (const Case& c : cases) {
        // A fresh Seen for each case: if no box appeared, NoIcon and empty texts would fail the
        // checks.
        Seen seen;
        EXPECT_EQ(showAndPressEnter(c.kind, "Baris satu\r\nBaris dua", seen), c.enterAnswer) << c.kind;
        EXPECT_EQ(seen.title, c.title) << c.kind;
        EXPECT_EQ(seen.icon, c.icon) << c.kind;
        EXPECT_EQ(seen.text, "Baris satu\nBaris dua") << c.kind;
        if (c.kind == 3) {
            EXPECT_EQ(seen.defaultButton, "No");
        }
    }
    QtPrompter prompter;
    EXPECT_FALSE(prompter.ShowMsg(4, "x")); // shows nothing, so nothing waits for an answer here
}
