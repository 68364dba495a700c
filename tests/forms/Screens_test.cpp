#include "FormsTestKit.h"

#include "forms/credit/Tfr_FormKivuCR006.h"

#include <QDir>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Pictures of the CR006-A windows for a person to look at: runs only when KIVU_FORMS_SHOTS names a folder
// (under a real display, e.g. Xvfb).
class Screens : public DbSuite {};

void shoot(QWidget* w, const QString& name) {
    QApplication::processEvents();
    w->grab().save(QDir(qEnvironmentVariable("KIVU_FORMS_SHOTS")).filePath(name));
    // The whole screen too, as the display shows it.
    QProcess::execute("import",
                      {"-window", "root", QDir(qEnvironmentVariable("KIVU_FORMS_SHOTS")).filePath("screen-" + name)});
}

TEST_F(Screens, Cr006Windows) {
    if (qEnvironmentVariableIsEmpty("KIVU_FORMS_SHOTS"))
        GTEST_SKIP() << "set KIVU_FORMS_SHOTS to a folder to take the pictures";
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.PeriodStart = QDate(2026, 12, 5);
    list.PeriodEnd = QDate(2026, 12, 11);
    prompter.answerYes();
    list.bt_importClick();
    list.show();
    list.FormActivate();
    QTest::qWait(300);
    shoot(&list, "cr006-list.png");

    OnNextWindow<Tfr_EntryFormKivuCR006>([](Tfr_EntryFormKivuCR006* e) {
        QTest::qWait(300);
        shoot(e, "cr006-entry-page1.png");
        e->findChild<QTabWidget*>("sPageControl1")->setCurrentIndex(1);
        QTest::qWait(300);
        shoot(e, "cr006-entry-page2.png");
        e->reject();
    });
    list.SelectRow(1);
    list.bt_editClick();
}

} // namespace
