#include "FormsTestKit.h"

#include "forms/logic/FormCatalog.h"

#include <QDir>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Pictures of the report windows for a person to look at: runs only when KIVU_FORMS_SHOTS names a folder
// (under a real display, e.g. xvfb-run -a). Each built form: its list with the demo period imported, and
// every page of its entry dialog on Edit of the second row (or the only one).
class Screens : public DbSuite {};

void shoot(QWidget* w, const QString& name) {
    QApplication::processEvents();
    w->grab().save(QDir(qEnvironmentVariable("KIVU_FORMS_SHOTS")).filePath(name));
    // The whole screen too, as the display shows it.
    QProcess::execute("import",
                      {"-window", "root", QDir(qEnvironmentVariable("KIVU_FORMS_SHOTS")).filePath("screen-" + name)});
}

TEST_F(Screens, ListAndEntryWindows) {
    if (qEnvironmentVariableIsEmpty("KIVU_FORMS_SHOTS"))
        GTEST_SKIP() << "set KIVU_FORMS_SHOTS to a folder to take the pictures";
    for (const CatalogForm& form : FormCatalog()) {
        if (!form.descriptor)
            continue;
        const QString name = form.code.left(5).toLower();
        ScriptedPrompter prompter;
        Tfr_ReportList list(*form.descriptor);
        list.PeriodStart = QDate(2026, 12, 5);
        list.PeriodEnd = QDate(2026, 12, 11);
        prompter.answerYes();
        list.bt_importClick();
        list.show();
        list.FormActivate();
        // The second row, or the only one (a date-keyed form holds one row per report date).
        list.SelectRow(qMin(1, list.MainQuery()->rowCount() - 1));
        QTest::qWait(300);
        shoot(&list, name + "-list.png");

        OnNextWindow<Tfr_ReportEntry>([name](Tfr_ReportEntry* e) {
            auto* pages = e->findChild<QTabWidget*>("sPageControl1");
            for (int p = 0; p < pages->count(); ++p) {
                pages->setCurrentIndex(p);
                QTest::qWait(300);
                shoot(e, QString("%1-entry-page%2.png").arg(name).arg(p + 1));
            }
            e->SetState(0);
            e->reject();
        });
        list.bt_editClick();
    }
}

} // namespace
