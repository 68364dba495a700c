// kivu-screens: a picture of every window with the data of the database it logs into, for anyone who changes a
// window and wants to look at the result. Not a test: it asserts nothing and changes the database (each form's
// Import runs), so point it at a throw-away copy of the demo (scripts/screens.sh does).
//   KIVU_PASSWORD=... kivu-screens --ini FILE --user NAME --out FOLDER
#include "console/Tfr_DaftarBackupZOTRA.h"
#include "console/Tfr_HasilPemeriksaan.h"
#include "console/Tfr_KIVU.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "forms/framework/KeysetQueryModel.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/logic/FormCatalog.h"
#include "login/Tfr_GetSystemDate.h"
#include "login/Tfr_LoginBPR.h"
#include "login/Tfr_ProgramSetting.h"
#include "login/Tfr_SettingKoneksi.h"
#include "ui/KivuApplication.h"
#include "ui/NextWindow.h"

#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace kivu;

namespace {

QString outFolder;
int pictures = 0;
int failures = 0;

// Answers every question Yes (the forms' Import asks first) and writes each message on standard error.
class YesPrompter : public Prompter {
public:
    bool ShowMsg(int kind, const QString& text) override {
        std::fprintf(stderr, "[%d] %s\n", kind, qPrintable(QString(text).replace("\r\n", " ")));
        return true;
    }
    void ShowError(const QString& title, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        ++failures;
    }
    bool InputBox(const QString&, const QString&, QString&) override { return false; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

// Lets the window lay itself out and paint, then saves it as FOLDER/name.
void shoot(QWidget* w, const QString& name) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    const QString file = QDir(outFolder).filePath(name + ".png");
    if (w->grab().save(file)) {
        ++pictures;
        // The size beside the name: every window must fit a 1366×768 screen.
        std::printf("%s %dx%d\n", qPrintable(file), w->frameGeometry().width(), w->frameGeometry().height());
    } else {
        std::fprintf(stderr, "Gambar tidak dapat disimpan: %s\n", qPrintable(file));
        ++failures;
    }
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void settingWindows() {
    Tfr_ProgramSetting settings;
    settings.show();
    shoot(&settings, "program-setting");

    Tfr_SettingKoneksi editor;
    ProfileInput p;
    p.name = "CABANG SLEMAN";
    p.host = "10.20.1.5";
    p.port = "3306";
    p.databaseName = "kivu_sleman";
    p.databaseCore = "xqt_sleman";
    p.id = "CB01";
    editor.Fill(p);
    editor.show();
    shoot(&editor, "setting-koneksi");
}

// Each built form: its list with the period imported, and every page of its entry dialog on Edit of the second
// row (or the only one: a date-keyed form holds one row per report date).
void formWindows(QWidget* console, const QDate& start, const QDate& end) {
    for (const CatalogForm& form : FormCatalog()) {
        if (!form.descriptor)
            continue;
        const QString name = form.code.left(5).toLower();
        Tfr_ReportList list(*form.descriptor, console);
        list.PeriodStart = start;
        list.PeriodEnd = end;
        list.show();
        list.FormActivate();
        list.bt_importClick();
        list.SelectRow(qMax(0, qMin(1, list.MainQuery()->rowCount() - 1)));
        shoot(&list, name + "-list");

        OnNextWindow<Tfr_ReportEntry>([name](Tfr_ReportEntry* e) {
            auto* pages = e->findChild<QTabWidget*>("sPageControl1");
            for (int p = 0; pages && p < pages->count(); ++p) {
                pages->setCurrentIndex(p);
                shoot(e, QString("%1-entry-page%2").arg(name).arg(p + 1));
            }
            e->SetState(0);
            e->reject();
        });
        list.bt_editClick();

        // The reference lookup of the form's first code field.
        for (const EntryField& f : form.descriptor->fields) {
            if (f.refTable.isEmpty())
                continue;
            Tfr_MasterRefKIVU lookup(f.refTable, f.refColumn, &list);
            lookup.show();
            lookup.Search();
            shoot(&lookup, name + "-lookup-" + f.refTable);
            break;
        }
    }
}

void consoleWindows(Tfr_LoginBPR* login, const QString& caption) {
    Tfr_KIVU console(login);
    console.setWindowTitle(caption);
    console.show();
    shoot(&console, "console");

    Tfr_DaftarBackupZOTRA archives(&console);
    archives.show();
    shoot(&archives, "archive-list");
    archives.close();

    formWindows(&console, console.tgl_awal->date(), console.per_tgl->date());

    // The week's findings and their trends, over the imported week.
    Tfr_HasilPemeriksaan review(console.tgl_awal->date(), console.per_tgl->date(), &console);
    review.show();
    shoot(&review, "hasil-pemeriksaan");
    review.pc_periksa->setCurrentWidget(review.ts_trends);
    shoot(&review, "hasil-pemeriksaan-trends");
    review.close();
}

int usage() {
    std::fprintf(stderr, "pemakaian: KIVU_PASSWORD=... kivu-screens --ini FILE --user NAMA --out FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    KivuApplication app(argc, argv);
    QApplication::setApplicationName("KIVU :: Aplikasi KIVU");
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments().mid(1);
    QString ini, user;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--ini")
            ini = QFileInfo(args[i + 1]).absoluteFilePath();
        else if (args[i] == "--user")
            user = args[i + 1];
        else if (args[i] == "--out")
            outFolder = args[i + 1];
        else
            return usage();
    }
    if (args.size() % 2 != 0 || ini.isEmpty() || user.isEmpty() || outFolder.isEmpty() || !QFileInfo(ini).isFile())
        return usage();
    if (!QDir().mkpath(outFolder)) {
        std::fprintf(stderr, "Folder tidak dapat dibuat: %s\n", qPrintable(outFolder));
        return 1;
    }
    SetProgramPaths(QFileInfo(ini).absolutePath(), ini);
    YesPrompter prompter;
    SetPrompter(&prompter);

    Tfr_LoginBPR login;
    login.show();
    shoot(&login, "login");
    pressKey(login.log_password, Qt::Key_F6, Qt::ControlModifier); // shows the Setting button
    shoot(&login, "login-setting-button");
    settingWindows();

    OnNextWindow<Tfr_GetSystemDate>([](Tfr_GetSystemDate* d) {
        shoot(d, "working-date");
        d->bt_ok->click();
    });
    bool consoleShown = false;
    login.openConsole = [&](const QString& caption) {
        consoleShown = true;
        consoleWindows(&login, caption);
    };
    login.log_user->setText(user);
    login.log_password->setText(qEnvironmentVariable("KIVU_PASSWORD"));
    login.bt_ok->click();
    SetPrompter(nullptr);
    if (!consoleShown) {
        std::fprintf(stderr, "Login gagal: konsol tidak terbuka.\n");
        return 1;
    }
    std::fprintf(stderr, "%d gambar di %s\n", pictures, qPrintable(outFolder));
    return failures == 0 ? 0 : 1;
}
