/*
 * Builds the report console window and carries out its actions. The constructor lays out the
 * widgets, connects the buttons and loads the period; later actions read the codes and dates back
 * from those widgets. Work over all forms goes through runWide, which won't start while another
 * action runs or while no period is known, switches the buttons off, and at the end reads the week
 * again and applies the gates. busy_, periodError_ and week_ together decide which buttons are on.
 * A KivuError that leaves an action is shown by guarded, so callers further up don't see it.
 */
#include "console/Tfr_KIVU.h"

#include "console/Tfr_DaftarBackupZOTRA.h"
#include "console/Tfr_HasilPemeriksaan.h"
#include "console/Tfr_Persetujuan.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/ConsolePeriod.h"
#include "console/logic/SubmissionExport.h"
#include "console/logic/SubmissionImport.h"
#include "console/logic/WeekApproval.h"
#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "forms/framework/FormRegistry.h"
#include "forms/logic/FormCatalog.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace kivu {

namespace {

// Three columns: credit, operations, liquidity.
const char* kPanelNames[] = {"sPanelZotraLeft", "sPanelZotraMiddle", "sPanelZotraRight"};

// Runs a handler; database and conversion errors end it with the error shown.
template <typename F> void guarded(F&& handler) {
    // Only KivuError and types derived from it stop here. Anything else passes through to the
    // caller, which for a button handler is Qt's event loop, and Qt does not support exceptions
    // crossing it.
    try {
        handler();
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
}

// The console's two progress bars follow the export.
class GaugeObserver : public ExportObserver {
public:
    // Borrows both bars, which belong to the window. The handlers create the observer as a local
    // before the run that uses it, so it outlives the run.
    GaugeObserver(QProgressBar* forms, QProgressBar* rows) : forms_(forms), rows_(rows) {}
    void FormsBegin(int formCount) override {
        // This bar counts whole forms: with 4 forms the maximum is 4, and after the first FormEnd
        // the value is 1, shown as 25%.
        forms_->setMaximum(formCount);
        forms_->setValue(0);
        forms_->show();
    }
    // In a QProgressBar format "%p" becomes the percentage and the second "%" is printed as it is,
    // so the bar reads like "25% " followed by the table name.
    void FormBegin(int, const QString&, const QString& namaTable) override { forms_->setFormat("%p% " + namaTable); }
    void RowsBegin(int rowCount) override {
        // A range of 0 to 0 turns a QProgressBar into an endless busy indicator, so a form without
        // rows gets the range 0 to 1 instead.
        rows_->setMaximum(qMax(rowCount, 1));
        rows_->setValue(0);
        rows_->show();
    }
    void RowWritten(int rowsWritten) override { rows_->setValue(rowsWritten); }
    void FormEnd(int, int) override {
        // The row bar disappears between forms and comes back with the next RowsBegin. A run that
        // never calls RowsBegin leaves it hidden throughout.
        rows_->hide();
        forms_->setValue(forms_->value() + 1);
    }

private:
    QProgressBar* forms_;
    QProgressBar* rows_;
};

QProgressBar* makeGauge(const QString& name, QWidget* parent) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(name);
    // White text stays readable on both the navy chunk and the slate groove.
    g->setStyleSheet(
        "QProgressBar { border: 1px solid #7a8aa0; background: #6b7b95; color: white; text-align: center; }"
        "QProgressBar::chunk { background-color: navy; }");
    g->setValue(0);
    // Hidden widgets take no room in a layout, so the window is shorter until an observer shows
    // the bar.
    g->hide();
    return g;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumWidth(96);
    return b;
}

} // namespace

// The order matters: the widgets must exist before LoadPeriod at the end, because it writes the
// fields and, through applyGates, touches the buttons and the approval label.
Tfr_KIVU::Tfr_KIVU(QWidget* parent) : Tfr_template(parent) {
    setObjectName("fr_KIVU");
    setWindowTitle("KIVU - Aplikasi OJK KIVU");

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 8);
    auto* header = new QFrame(this);
    header->setObjectName("sPanelHeader");
    buildHeader(header);
    root->addWidget(header);

    // The root layout has no side margins so that the coloured header reaches the window's edges;
    // the body and the button bar bring their own 10 pixels.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(buildPeriodGroup());
    body->addWidget(buildFormGroup());
    sGaugeJenisLaporan = makeGauge("sGaugeJenisLaporan", this);
    sGaugeStatus = makeGauge("sGaugeStatus", this);
    body->addWidget(sGaugeJenisLaporan);
    body->addWidget(sGaugeStatus);
    root->addLayout(body);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 4, 10, 0);
    bt_setting = makeButton("bt_setting", "Setting", this);
    bt_ganti_bulan = makeButton("bt_ganti_bulan", "Ganti Periode", this);
    bt_restore_data = makeButton("bt_restore_data", "Restore Data", this);
    bt_restore_point = makeButton("bt_restore_point", "Restore Point", this);
    bt_update_status = makeButton("bt_update_status", "Update Status", this);
    bt_import_text_all = makeButton("bt_import_text_all", "Import All", this);
    bt_save = makeButton("bt_save", "Save Point", this);
    bt_proses = makeButton("bt_proses", "Export All", this);
    bt_periksa = makeButton("bt_periksa", "Periksa", this);
    bt_setujui = makeButton("bt_setujui", "Setujui", this);
    bt_close = makeButton("bt_close", "Close", this);
    for (QPushButton* b : {bt_setting, bt_ganti_bulan, bt_restore_data, bt_restore_point, bt_update_status})
        bar->addWidget(b);
    bar->addStretch(1);
    for (QPushButton* b : {bt_import_text_all, bt_periksa, bt_setujui, bt_save, bt_proses, bt_close})
        bar->addWidget(b);
    lbl_persetujuan = new QLabel(this);
    lbl_persetujuan->setObjectName("lbl_persetujuan");
    lbl_persetujuan->setContentsMargins(12, 2, 12, 0);
    root->addWidget(lbl_persetujuan);
    root->addLayout(bar);

    SetHint(bt_proses, QStringList{":: PERHATIAN ::", "Pastikan anda sudah memeriksa tiap form pelaporan ",
                                   "dengan meng-klik tombol masing-masing", "",
                                   "Dan Klik Save Point untuk mengarsip kegiatan pelaporan sebelum mengirimkan",
                                   "laporan ke OJK", "", "Terima Kasih"}
                           .join('\n'));
    SetHint(bt_import_text_all,
            QStringList{":: PERHATIAN ::", "Pastikan anda sudah melakukan :", "1. Save Point", "2. Update Status",
                        "Karena Proses ini akan mereplace semua data dari text file"}
                .join('\n'));
    // Both stay off until the week's stored order has been read; applyGates, reached through
    // LoadPeriod below, then decides.
    bt_save->setEnabled(false);
    bt_update_status->setEnabled(false);

    settingMenu = new QMenu(this);
    settingMenu->setObjectName("PopupMenu1");
    maxRecordsPerFile = settingMenu->addAction("Setting Max. Record Per File");
    maxRecordsPerFile->setObjectName("S1");
    maxRecordsPerFile->setToolTip("Setting Max. Record Per File");
    maxRecordsPerFile->setStatusTip("Setting Max. Record Per File");

    // The lambdas drop the checked flag that clicked passes along. Naming this as context ends the
    // connections together with the window.
    connect(bt_proses, &QPushButton::clicked, this, [this] { bt_prosesClick(); });
    connect(bt_periksa, &QPushButton::clicked, this, [this] { bt_periksaClick(); });
    connect(bt_setujui, &QPushButton::clicked, this, [this] { bt_setujuiClick(); });
    connect(bt_ganti_bulan, &QPushButton::clicked, this, [this] { bt_ganti_bulanClick(); });
    connect(bt_setting, &QPushButton::clicked, this, [this] { bt_settingClick(); });
    connect(maxRecordsPerFile, &QAction::triggered, this, [this] { maxRecordsPerFileClick(); });
    // Closing a visible QDialog ends in reject(), so this button, Esc and the title bar share the
    // question and the busy check made there.
    connect(bt_close, &QPushButton::clicked, this, &QDialog::close);
    connect(bt_import_text_all, &QPushButton::clicked, this, [this] { bt_import_text_allClick(); });
    connect(bt_save, &QPushButton::clicked, this, [this] { bt_saveClick(); });
    connect(bt_update_status, &QPushButton::clicked, this, [this] { bt_update_statusClick(); });
    connect(bt_restore_data, &QPushButton::clicked, this, [this] { bt_restore_dataClick(); });
    connect(bt_restore_point, &QPushButton::clicked, this, [this] { bt_restore_pointClick(); });

    FormCreate();
    LoadPeriod();
    // The leading space matches the one in this field's special value text, so the text starts at
    // the same place with and without a period.
    per_tgl->setDisplayFormat(" dd/MM/yyyy");
    // Ties the window to its size hint: the user cannot resize it, and it grows and shrinks as the
    // gauges are shown and hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfr_KIVU::buildHeader(QFrame* header) {
    header->setAutoFillBackground(true);
    // The background rule selects by object name, so the caller must have named the frame
    // sPanelHeader; the second rule colours the labels inside it.
    header->setStyleSheet("#sPanelHeader { background-color: #1f4e96; } QLabel { color: white; }");
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(12, 8, 12, 8);
    sb_logo = new QToolButton(header);
    sb_logo->setObjectName("sb_logo");
    sb_logo->setAutoRaise(true);
    sb_logo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sb_logo->setIconSize(QSize(40, 40));
    SetHint(sb_logo, "Search");
    h->addWidget(sb_logo);
    auto* texts = new QVBoxLayout;
    sLabelCaption = new QLabel("KIVU", header);
    sLabelCaption->setObjectName("sLabelCaption");
    QFont big = sLabelCaption->font();
    big.setPointSize(22);
    big.setBold(true);
    sLabelCaption->setFont(big);
    appTitle = new QLabel("KIVU - Aplikasi KIVU", header);
    appTitle->setObjectName("sLabelFX2");
    texts->addWidget(sLabelCaption);
    texts->addWidget(appTitle);
    h->addLayout(texts);
    h->addStretch(1);
}

// Both dates are disabled for typing and are set by LoadPeriod alone. They also serve as the
// console's store of the period, since the actions take their dates from here.
QGroupBox* Tfr_KIVU::buildPeriodGroup() {
    auto* group = new QGroupBox("Periode Laporan", this);
    group->setObjectName("sGroupBoxPeriode");
    auto* g = new QGridLayout(group);
    auto label = [group](const QString& name, const QString& text) {
        auto* l = new QLabel(text, group);
        l->setObjectName(name);
        return l;
    };
    kode_sektor_ljk = new QLineEdit(group);
    kode_sektor_ljk->setObjectName("kode_sektor_ljk");
    SetReadOnlyLook(kode_sektor_ljk); // shown, never typed into
    kode_ljk = new QLineEdit(group);
    kode_ljk->setObjectName("kode_ljk");
    SetReadOnlyLook(kode_ljk);
    tgl_awal = new QDateEdit(group);
    tgl_awal->setObjectName("tgl_awal");
    tgl_awal->setDisplayFormat("dd/MM/yyyy");
    // QDateEdit shows its special value text when the date equals the minimum. This minimum
    // therefore doubles as the "no period" value that LoadPeriod sets after a failed read, and a
    // real report date has to lie after it.
    tgl_awal->setMinimumDate(QDate(1899, 12, 30));
    tgl_awal->setEnabled(false);
    tgl_awal->setSpecialValueText("--/--/----"); // the minimum date: no period could be read
    per_tgl = new QDateEdit(group);
    per_tgl->setObjectName("per_tgl");
    per_tgl->setDisplayFormat("dd/MM/yyyy");
    per_tgl->setMinimumDate(QDate(1899, 12, 30));
    per_tgl->setEnabled(false);
    per_tgl->setSpecialValueText(" --/--/----");
    g->addWidget(label("lbl_kode_sektor_ljk", "Kode Sektor LJK"), 0, 0);
    g->addWidget(kode_sektor_ljk, 0, 1, 1, 3);
    g->addWidget(label("lbl_kode_ljk", "Kode LJK"), 1, 0);
    g->addWidget(kode_ljk, 1, 1, 1, 3);
    g->addWidget(label("lbl_periode", "Periode"), 2, 0);
    g->addWidget(tgl_awal, 2, 1);
    g->addWidget(label("lbl_sd", "s/d"), 2, 2, Qt::AlignCenter);
    g->addWidget(per_tgl, 2, 3);
    // The empty fifth column takes up spare width, which keeps the fields together on the left.
    g->setColumnStretch(4, 1);
    return group;
}

// Walks the whole catalog once per panel, so forms keep the catalog's order within their column. A
// form with column 1 is skipped at c = 0, gets its button in the middle panel at c = 1 and is
// skipped again at c = 2. A column value outside 0 to 2 would give no button at all.
QGroupBox* Tfr_KIVU::buildFormGroup() {
    auto* group = new QGroupBox("Form Laporan Mingguan BPR", this);
    group->setObjectName("sGroupBoxForm");
    auto* columns = new QHBoxLayout(group);
    for (int c = 0; c < int(std::size(kPanelNames)); ++c) {
        auto* panel = new QFrame(group);
        panel->setObjectName(kPanelNames[c]);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        for (const CatalogForm& f : FormCatalog()) {
            if (int(f.column) != c)
                continue;
            const QString kodeForm = f.kodeForm;
            const QString caption = f.ConsoleCaption();
            auto* b = new QPushButton(caption, panel);
            b->setObjectName("bt_form" + kodeForm);
            b->setMinimumHeight(44);
            b->setFixedWidth(300);
            b->setStyleSheet("text-align: left; padding-left: 8px;");
            // Long captions wrap onto a second line.
            auto* text = new QLabel(caption, b);
            text->setObjectName("lbl_form" + kodeForm);
            text->setWordWrap(true);
            // The label covers the button and would otherwise receive the clicks meant for it.
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* inner = new QHBoxLayout(b);
            inner->setContentsMargins(8, 2, 8, 2);
            inner->addWidget(text);
            // QPushButton does not wrap its own text, so the label shows the caption and the
            // button's copy is emptied to avoid drawing it twice. The accessible name below still
            // gives screen readers the caption.
            b->setText(QString());
            b->setToolTip(caption);
            b->setAccessibleName(caption);
            // kodeForm is captured by value because the lambda runs long after this loop has
            // ended.
            connect(b, &QPushButton::clicked, this, [this, kodeForm] { openForm(kodeForm); });
            // setBusy walks this list; a button left out of it would stay clickable during a run.
            formButtons_ << b;
            v->addWidget(b);
        }
        v->addStretch(1);
        columns->addWidget(panel);
    }
    return group;
}

// Fills the fields from one reading of the period. Either all four come from that reading or,
// after an error, all four are emptied, so codes and dates of different periods never stand side
// by side.
bool Tfr_KIVU::LoadPeriod() {
    try {
        const ConsolePeriod p = ConsolePeriod::Read();
        kode_sektor_ljk->setText(p.kodeSektorLjk);
        kode_ljk->setText(p.kodeLjk);
        tgl_awal->setDate(p.periodStart);
        per_tgl->setDate(p.periodEnd);
        periodError_.clear();
    } catch (const KivuError& e) {
        // No guessed period: the fields show none and no action over all forms can run on it.
        periodError_ = e.clerkText();
        kode_sektor_ljk->clear();
        kode_ljk->clear();
        tgl_awal->setDate(tgl_awal->minimumDate());
        per_tgl->setDate(per_tgl->minimumDate());
        ShowMsg(2, periodError_);
    }
    // A restore calls this while busy_ is on. Applying the gates then would switch buttons back on
    // in the middle of the action, so the refresh is left to setBusy(false).
    if (!busy_) {
        readWeek();
        applyGates();
    }
    return periodError_.isEmpty();
}

// Export and import share the remembered folder, which lasts as long as this window. Before the
// first choice the usual folder is offered if it exists on this machine, else the user's home
// folder.
QString Tfr_KIVU::InitialFolder() const {
    if (!lastFolder_.isEmpty())
        return lastFolder_;
    const QString usual = "C:\\SlikClient\\inisialisasi";
    return QDir(usual).exists() ? usual : QDir::homePath();
}

// A false return means that no form could be opened for this code. It is told as plain information
// and not treated as an error.
void Tfr_KIVU::openForm(const QString& kodeForm) {
    guarded([&] {
        if (!OpenReportForm(kodeForm, tgl_awal->date(), per_tgl->date(), this))
            ShowMsg(1, "Form ini belum tersedia.");
    });
    showApproval(); // a change in the form may have voided it
}

// Turning busy off first enables all buttons and then lets applyGates switch some off again. The
// order counts: Setting, Close and the form buttons have no gate and are enabled here alone.
void Tfr_KIVU::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* b : {bt_setting, bt_ganti_bulan, bt_restore_data, bt_restore_point, bt_update_status,
                           bt_import_text_all, bt_periksa, bt_setujui, bt_save, bt_proses, bt_close})
        b->setEnabled(!busy);
    for (QPushButton* b : formButtons_)
        b->setEnabled(!busy);
    if (busy)
        return;
    // The action may have moved the week on, so the stored order is read before the gates are
    // worked out from it.
    readWeek();
    applyGates();
    sGaugeStatus->hide();
    sGaugeJenisLaporan->hide();
}

// Setting, Close and the form buttons are left out on purpose of the gates: they keep the state
// setBusy gave them, also when no period could be read.
void Tfr_KIVU::applyGates() {
    // Without a period no action over all forms can run.
    const bool period = periodError_.isEmpty();
    for (QPushButton* b :
         {bt_ganti_bulan, bt_restore_data, bt_restore_point, bt_import_text_all, bt_periksa, bt_setujui, bt_proses})
        b->setEnabled(period);
    const QDate periodEnd = per_tgl->date();
    // Refusal returns the reason against a step, and an empty text means it is allowed. Without a
    // period the && stops before Refusal is asked about an empty week.
    bt_save->setEnabled(period && WeeklyOrder::Refusal(week_, WeeklyOrder::Step::SavePoint, periodEnd).isEmpty());
    bt_update_status->setEnabled(period &&
                                 WeeklyOrder::Refusal(week_, WeeklyOrder::Step::UpdateStatus, periodEnd).isEmpty());
    showApproval();
}

// Runs after every gate refresh and after a form was opened. An error is therefore written into
// the label, where a message box would interrupt the clerk each time.
void Tfr_KIVU::showApproval() {
    if (!periodError_.isEmpty()) {
        lbl_persetujuan->clear();
        return;
    }
    try {
        lbl_persetujuan->setText(WeekApproval::Status(per_tgl->date(), false).Text());
    } catch (const KivuError& e) {
        lbl_persetujuan->setText(e.message());
    }
}

// Runs a fresh review so that the approver sees current counts, then opens the approval dialog
// whatever those counts are. With 7 findings of which 2 are wrong, the summary reads "7 temuan, 2
// salah".
void Tfr_KIVU::bt_setujuiClick() {
    runWide([this] {
        WeekReview review(tgl_awal->date(), per_tgl->date());
        review.Run();
        const QString summary =
            QString("Pemeriksaan periode %1 s/d %2: %3 temuan, %4 salah (akan ditolak OJK).")
                .arg(tgl_awal->date().toString("dd/MM/yyyy"), per_tgl->date().toString("dd/MM/yyyy"))
                .arg(review.FoundCount())
                .arg(review.SalahCount());
        Tfr_Persetujuan dialog(per_tgl->date(), summary, this);
        // The result is not needed: when runWide ends, the gate refresh reads the approval again
        // and updates the label.
        dialog.exec();
    });
}

// Starts from an empty state so that an earlier week's order cannot decide the buttons when there
// is no period or the reading fails.
void Tfr_KIVU::readWeek() {
    week_ = {};
    if (!periodError_.isEmpty())
        return;
    try {
        week_ = WeeklyOrder::Read(per_tgl->date());
    } catch (const KivuError&) {
        // Logged by the data module; the buttons wait for a reading that succeeds.
        week_ = {};
    }
}

void Tfr_KIVU::runWide(const std::function<void()>& action) {
    // The actions process events while they run, so a second call can arrive before the first has
    // returned. It is dropped here even if it did not come from a disabled button.
    if (busy_)
        return;
    if (!periodError_.isEmpty()) {
        ShowMsg(2, periodError_);
        return;
    }
    setBusy(true);
    // The destructor ends the busy state on each way out, including an exception that guarded does
    // not catch. Since guarded shows its message before returning, the buttons are still off while
    // the clerk reads it.
    struct Idle {
        Tfr_KIVU* w;
        ~Idle() { w->setBusy(false); }
    } idle{this};
    guarded(action);
}

// exec() blocks inside runWide, so the console stays busy for as long as the findings window is
// open.
void Tfr_KIVU::bt_periksaClick() {
    runWide([this] {
        Tfr_HasilPemeriksaan window(tgl_awal->date(), per_tgl->date(), this);
        window.exec();
    });
}

// The export calls this between writing and putting in place, and the return value decides whether
// it goes on. Without findings it returns true and opens no window.
bool Tfr_KIVU::showReview(WeekReview& review) {
    const QList<ReviewFinding> findings = review.Run();
    if (review.FoundCount() == 0)
        return true;
    // The findings stay in view beside the console while the files are put in place.
    auto* window = new Tfr_HasilPemeriksaan(review, findings, tgl_awal->date(), per_tgl->date(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Only the latest findings stay open. The QPointer has become null if the clerk already closed
    // the earlier window, which deletes itself on close, and deleting null does nothing.
    delete reviewWindow_;
    reviewWindow_ = window;
    window->show();
    const qlonglong salah = review.SalahCount();
    // The question appears only if some findings would be refused. With 5 findings and none of
    // them wrong the export goes on unasked; with 2 wrong ones the clerk's answer decides.
    const bool go = salah == 0 || ShowMsg(3, WeekReview::ExportQuestion(salah));
    // The clerk goes on in the findings, not in the console (where Esc would offer to quit).
    window->raise();
    window->activateWindow();
    if (!go)
        ShowMsg(1, "Export dibatalkan, tidak ada file yang ditulis.");
    return go;
}

void Tfr_KIVU::bt_prosesClick() {
    runWide([this] {
        GaugeObserver gauges(sGaugeJenisLaporan, sGaugeStatus);
        SubmissionExport run({kode_sektor_ljk->text(), kode_ljk->text(), per_tgl->date()}, &gauges);
        // The rows are reviewed while they are written; the findings are shown before anything is put in place.
        WeekReview review(tgl_awal->date(), per_tgl->date());
        review.SetKeepLimit(Tfr_HasilPemeriksaan::ListLimit());
        // The export is given the address of review and a callback that refers to it. Both are
        // locals of this lambda, so the run has to finish inside it.
        run.SetReview(&review, [this, &review] { return showReview(review); });
        run.Run(InitialFolder());
        // An empty folder is not stored, so a run that ended without one leaves the previous
        // choice to be offered next time.
        if (!run.Folder().isEmpty())
            lastFolder_ = run.Folder();
    });
}

void Tfr_KIVU::bt_import_text_allClick() {
    runWide([this] {
        GaugeObserver gauges(sGaugeJenisLaporan, sGaugeStatus);
        SubmissionImport run({kode_ljk->text(), per_tgl->date()}, &gauges);
        run.Run(InitialFolder());
        if (!run.Folder().isEmpty())
            lastFolder_ = run.Folder();
    });
}

void Tfr_KIVU::bt_saveClick() {
    runWide([this] {
        // Asked again: another workstation may have moved the week on since the buttons were set.
        if (!WeeklyOrder::Check(WeeklyOrder::Step::SavePoint, per_tgl->date()))
            return;
        GaugeObserver gauges(sGaugeJenisLaporan, sGaugeStatus);
        // The outcome is not looked at here: ArchivePoints shows its own messages, and runWide
        // reads the week again for the buttons.
        ArchivePoints(&gauges).SavePoint(per_tgl->date());
    });
}

void Tfr_KIVU::bt_update_statusClick() {
    runWide([this] {
        // Asked again for the same reason as in bt_saveClick: the button only reflects the last
        // reading of the week.
        if (!WeeklyOrder::Check(WeeklyOrder::Step::UpdateStatus, per_tgl->date()))
            return;
        GaugeObserver gauges(sGaugeJenisLaporan, sGaugeStatus);
        ArchivePoints(&gauges).UpdateStatus({kode_ljk->text(), tgl_awal->date(), per_tgl->date()});
    });
}

void Tfr_KIVU::bt_restore_dataClick() {
    restore(RestoreSource::Archive);
}

void Tfr_KIVU::bt_restore_pointClick() {
    restore(RestoreSource::RestorePoint);
}

// Both restore buttons end here and differ in the question and the final call. Refusing the
// question or choosing no archive returns before anything is written.
void Tfr_KIVU::restore(RestoreSource source) {
    const bool point = source == RestoreSource::RestorePoint;
    runWide([this, point] {
        if (!(point ? ArchivePoints::ConfirmRestorePoint() : ArchivePoints::ConfirmRestoreData()))
            return;
        const std::optional<ArchiveChoice> chosen = Tfr_DaftarBackupZOTRA::Choose(this);
        if (!chosen)
            return;
        GaugeObserver gauges(sGaugeJenisLaporan, sGaugeStatus);
        ArchivePoints archive(&gauges);
        // Called while the console is still busy, so LoadPeriod changes only the fields and the
        // gates follow when runWide ends.
        archive.SetOnPeriodChanged([this] { LoadPeriod(); });
        if (point)
            archive.RestorePoint(*chosen);
        else
            archive.RestoreData(*chosen);
    });
}

void Tfr_KIVU::bt_ganti_bulanClick() {
    // Uses guarded without runWide, so busy_ is off and LoadPeriod itself refreshes the week and
    // the gates.
    guarded([this] {
        if (ChangePeriod(per_tgl->date()) != PeriodChange::Changed)
            return;
        // The buttons follow what is stored for the new week.
        LoadPeriod();
        ShowMsg(1, PeriodChangedMessage());
    });
}

void Tfr_KIVU::bt_settingClick() {
    // popup() returns at once; the choice arrives later through the action's triggered signal.
    settingMenu->popup(QCursor::pos());
}

void Tfr_KIVU::maxRecordsPerFileClick() {
    guarded([] { EditMaxRecordsPerFile(); });
}

void Tfr_KIVU::reject() {
    // Closing would leave a run-wide action half done.
    if (busy_)
        return;
    if (!ShowMsg(3, "Keluar dan kembali ke menu utama ?"))
        return;
    Tfr_template::reject();
}

// QDialog's accept and reject both finish in done, which can be called more than once. The flag is
// set before the database call, so the instance is unregistered at most once, even if that call
// fails.
void Tfr_KIVU::done(int result) {
    Tfr_template::done(result);
    if (unregistered_)
        return;
    unregistered_ = true;
    // The name is built from the user in capitals without outer blanks: "ops1 " gives
    // "LOGIN_KIVU_OPS1".
    guarded([] { dm_bpr1().UnregisterInstance("LOGIN_KIVU_" + SessionUser.toUpper().trimmed()); });
}

} // namespace kivu
