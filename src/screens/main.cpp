// kivu-screens: a picture of every window with the data of the database it logs into, for anyone who changes a
// window and wants to look at the result. Not a test: it asserts nothing and changes the database (each form's
// Import runs, a row is edited, weeks are archived and one restored), so point it at a throw-away copy of the demo
// (scripts/screens.sh does).
//   KIVU_PASSWORD=... kivu-screens --ini FILE --user NAME --out FOLDER
#include "console/Tfr_DaftarBackupZOTRA.h"
#include "console/Tfr_HasilPemeriksaan.h"
#include "console/Tfr_KIVU.h"
#include "console/Tfr_Persetujuan.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "forms/framework/KeysetQueryModel.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/framework/Tfr_Riwayat.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <utility>

using namespace kivu;

namespace {

QString outFolder;
int pictures = 0;
int failures = 0;

// Answers every question Yes (the forms' Import asks first), chooses the export folder and writes each message on
// standard error. The hooks take pictures while an action runs: at its information message, or at a step of its
// loop (each hook runs once, then is cleared).
class YesPrompter : public Prompter {
public:
    QString folder;
    std::function<void()> onInformation;
    std::function<bool()> onProgress; // true once it took its picture

    bool ShowMsg(int kind, const QString& text) override {
        std::fprintf(stderr, "[%d] %s\n", kind, qPrintable(QString(text).replace("\r\n", " ")));
        if (kind == 1 && onInformation)
            std::exchange(onInformation, nullptr)();
        return true;
    }
    void ShowError(const QString& title, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        ++failures;
    }
    bool InputBox(const QString&, const QString&, QString&) override { return false; }
    QString ChooseFolder(const QString&, const QString&) override { return folder; }
    void ProcessEvents() override {
        QCoreApplication::processEvents();
        if (onProgress) {
            auto step = std::exchange(onProgress, nullptr);
            if (!step())
                onProgress = step;
        }
    }
};

YesPrompter prompter;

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

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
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

        // The first form's (CR006-A) Edit changes two amounts and saves, so its history shows an Edit above the fill.
        const bool edited = form.descriptor == FormCatalog().front().descriptor;
        OnNextWindow<Tfr_ReportEntry>([name, edited](Tfr_ReportEntry* e) {
            auto* pages = e->findChild<QTabWidget*>("sPageControl1");
            for (int p = 0; pages && p < pages->count(); ++p) {
                pages->setCurrentIndex(p);
                shoot(e, QString("%1-entry-page%2").arg(name).arg(p + 1));
            }
            if (edited) {
                e->setAmount("plafon_awal", 61234567);
                e->setAmount("plafon_efektif", 55500000.5);
                e->findChild<QPushButton*>("bt_save")->click();
            }
            if (e->isVisible()) {
                e->SetState(0);
                e->reject();
            }
        });
        list.bt_editClick();

        // The history of the current row, as Riwayat (F7) opens it.
        if (edited) {
            OnNextWindow<Tfr_Riwayat>([name](Tfr_Riwayat* h) {
                shoot(h, name + "-riwayat");
                h->bt_close->click();
            });
            list.bt_riwayat->click();
        }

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

void sql(const QString& statement) {
    if (!dm_bpr1().ExecSql(statement))
        ++failures;
}

// Twelve archived weeks before the period for the trends and the archive list, made from its imported rows with
// each form's total scaled a little every week (no week the same as the next; one week's cash far below the weeks
// around it); then a day of an unknown office and a closing balance that does not follow, for the findings.
void archivedWeeks(const QDate& periodEnd) {
    for (int week = 1; week <= 12; ++week) {
        const QDate day = periodEnd.addDays(-7 * week);
        const QString code = day.toString("ddMMyyyy");
        const QString factor = QString::number(1 + 0.04 * ((week * 7) % 5) - 0.03 * week, 'f', 3);
        sql("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan, created_by, last_created) VALUES ('" +
            code + "', '" + day.addDays(-6).toString(Qt::ISODate) + "', '" + day.toString(Qt::ISODate) + "', 1, '" +
            day.addDays(1).toString(Qt::ISODate) + " 09:00:00')");
        for (const CatalogForm& form : FormCatalog()) {
            sql("INSERT INTO " + form.table + "_arsip SELECT *, '" + code + "' FROM " + form.table);
            if (form.descriptor && !form.descriptor->totalColumn.isEmpty())
                sql("UPDATE " + form.table + "_arsip SET " + form.descriptor->totalColumn + " = " +
                    form.descriptor->totalColumn + " * " + factor + " WHERE kode_arsip = '" + code + "'");
        }
    }
    sql("UPDATE kivu_op001_arsip SET saldo_akhir = saldo_akhir / 2.5 WHERE kode_arsip = '" +
        periodEnd.addDays(-35).toString("ddMMyyyy") + "'");
    sql("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '" + periodEnd.addDays(-4).toString(Qt::ISODate) +
        "', 100, 20, 30, 90)");
    sql("UPDATE kivu_op002 SET saldo_akhir = saldo_akhir + 5 ORDER BY no_rekening_bank LIMIT 1");
}

// A hook still set after its action took no picture: the action did not run as far as the picture.
template <class F> void missed(F& hook, const char* name) {
    if (!hook)
        return;
    hook = nullptr;
    std::fprintf(stderr, "Gambar tidak diambil: %s\n", name);
    ++failures;
}

// The week's way through the console: Export All with its gauges, Save Point while the console is busy, Update
// Status, and Restore Data through the archive list and its search.
void weeklyCycle(Tfr_KIVU& console) {
    auto* gauge = console.findChild<QProgressBar*>("sGaugeJenisLaporan");
    prompter.onProgress = [&] {
        if (!gauge->isVisible() || gauge->value() < 4)
            return false;
        shoot(&console, "console-busy-export-all");
        return true;
    };
    console.bt_proses->click();
    missed(prompter.onProgress, "console-busy-export-all");

    prompter.onInformation = [&] {
        shoot(&console, "console-busy-in-save-point");
    };
    console.bt_save->click();
    missed(prompter.onInformation, "console-busy-in-save-point");
    console.bt_update_status->click();
    shoot(&console, "console-after-update-status");

    // The search finds the week six weeks back; Restore Data then refills the tables from it.
    const QString sixWeeksBack = console.per_tgl->date().addDays(-42).toString("ddMMyyyy");
    OnNextWindow<Tfr_DaftarBackupZOTRA>([sixWeeksBack](Tfr_DaftarBackupZOTRA* list) {
        shoot(list, "archive-list");
        auto* search = list->findChild<QLineEdit*>("Edit1");
        search->setFocus();
        search->setText(sixWeeksBack);
        pressKey(search, Qt::Key_Down);
        shoot(list, "archive-list-search");
        list->bt_pilih->click();
    });
    console.bt_restore_data->click();
    shoot(&console, "console-after-restore-data");
}

void consoleWindows(Tfr_LoginBPR* login, const QString& caption) {
    Tfr_KIVU console(login);
    console.setWindowTitle(caption);
    console.show();
    shoot(&console, "console");

    formWindows(&console, console.tgl_awal->date(), console.per_tgl->date());
    archivedWeeks(console.per_tgl->date());

    // The week's findings and their trends beside the archived weeks.
    Tfr_HasilPemeriksaan review(console.tgl_awal->date(), console.per_tgl->date(), &console);
    review.show();
    shoot(&review, "hasil-pemeriksaan");
    review.pc_periksa->setCurrentWidget(review.ts_trends);
    shoot(&review, "hasil-pemeriksaan-trends");
    review.close();

    // Setujui: the review's summary above the approver's login.
    OnNextWindow<Tfr_Persetujuan>([](Tfr_Persetujuan* approval) {
        shoot(approval, "persetujuan");
        approval->bt_batal->click();
    });
    console.bt_setujui->click();

    weeklyCycle(console);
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
    QTemporaryDir exportFolder;
    prompter.folder = exportFolder.path();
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
