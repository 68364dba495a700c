#pragma once

#include "console/logic/WeeklyOrder.h"
#include "ui/Tfr_template.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kivu {

class WeekReview;

// The report console: the bank's codes and the report period, the eleven form buttons and the
// run-wide actions over all registered forms.
class Tfr_KIVU : public Tfr_template {
    Q_OBJECT
public:
    explicit Tfr_KIVU(QWidget* parent = nullptr);

    // Reads the codes and the period from the database again (creation, Ganti Periode, restores). When the period
    // cannot be read the error is shown, the fields show no period and every action over all forms stays off
    // until a later load succeeds; false then.
    bool LoadPeriod();
    // Why the period could not be read; empty when it could.
    QString PeriodError() const { return periodError_; }
    // The folder offered by the folder dialog: the last one chosen, else the usual submission folder.
    QString InitialFolder() const;

    QToolButton* sb_logo = nullptr;
    QLabel* sLabelCaption = nullptr;
    QLabel* appTitle = nullptr;
    QLineEdit* kode_sektor_ljk = nullptr;
    QLineEdit* kode_ljk = nullptr;
    QDateEdit* tgl_awal = nullptr;
    QDateEdit* per_tgl = nullptr;
    QProgressBar* sGaugeJenisLaporan = nullptr;
    QProgressBar* sGaugeStatus = nullptr;
    QPushButton* bt_setting = nullptr;
    QPushButton* bt_ganti_bulan = nullptr;
    QPushButton* bt_restore_data = nullptr;
    QPushButton* bt_restore_point = nullptr;
    QPushButton* bt_update_status = nullptr;
    QPushButton* bt_import_text_all = nullptr;
    QPushButton* bt_save = nullptr;
    QPushButton* bt_proses = nullptr;
    QPushButton* bt_periksa = nullptr;
    QPushButton* bt_setujui = nullptr;
    QLabel* lbl_persetujuan = nullptr; // the week's approval, or that a change voided it
    QPushButton* bt_close = nullptr;
    QMenu* settingMenu = nullptr;
    QAction* maxRecordsPerFile = nullptr;

public slots:
    void reject() override;
    void done(int result) override;

private:
    void buildHeader(QFrame* header);
    QGroupBox* buildPeriodGroup();
    QGroupBox* buildFormGroup();
    void openForm(const QString& kodeForm);
    void bt_prosesClick();
    void bt_periksaClick();
    // Setujui: the review's summary, then the approver's login and password.
    void bt_setujuiClick();
    void showApproval();
    // Export All, once every form is written and before anything is put in place: the week's findings shown
    // beside the console; with findings the regulator would refuse, the question. False keeps the export back.
    bool showReview(WeekReview& review);
    void bt_import_text_allClick();
    void bt_saveClick();
    void bt_update_statusClick();
    void bt_restore_dataClick();
    void bt_restore_pointClick();
    // Restore Data refills the report tables from the archive tables, Restore Point from the restore point tables:
    // the question, the archive list, then the action with the gauges.
    enum class RestoreSource { Archive, RestorePoint };
    void restore(RestoreSource source);
    void bt_ganti_bulanClick();
    void bt_settingClick();
    void maxRecordsPerFileClick();

    // Runs a run-wide action with the console busy: every other action, the form buttons and Close are off;
    // afterwards the gates apply again and the gauges are hidden, whatever the outcome.
    void runWide(const std::function<void()>& action);
    void setBusy(bool busy);
    void applyGates();
    // Reads the stored order of the shown report date; an unreadable one keeps both archive steps off.
    void readWeek();

    QString lastFolder_;
    QString periodError_;
    bool unregistered_ = false;
    bool busy_ = false;
    // Save Point and Update Status follow the week's stored order (read again after every action).
    WeeklyOrder::State week_;
    QList<QPushButton*> formButtons_;
    QPointer<QWidget> reviewWindow_; // the findings shown at the last Export All
};

} // namespace kivu
