#pragma once

#include "login/logic/LoginService.h"
#include "ui/Tfr_template.h"

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kivu {

class IniFile;

// The login window, the program's first and main window. Closing it by any path ends the program: it then
// emits programEnds(), which main() connects to the application's quit.
class Tfr_LoginBPR : public Tfr_template {
    Q_OBJECT
public:
    explicit Tfr_LoginBPR(QWidget* parent = nullptr);

    // Shows the working-date dialog; true when a date was accepted. Default: Tfr_GetSystemDate, modal.
    std::function<bool()> chooseWorkingDate;
    // Opens the report console with the given caption and returns when it closes. Default: Tfr_KIVU, modal.
    std::function<void(const QString& caption)> openConsole;

    const LoginService& Service() const { return service_; }
    int SelectedProfileSlot() const; // slot index from 0 of the selected entry; -1 when none

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* lbl_notice = nullptr;
    QFrame* inputPanel = nullptr;
    QLineEdit* log_user = nullptr;
    QLineEdit* log_password = nullptr;
    QComboBox* cb_db = nullptr;
    QLineEdit* log_server = nullptr;
    QLineEdit* log_port = nullptr;
    QPushButton* bt_cek_update = nullptr;
    QPushButton* bt_config = nullptr;
    QPushButton* bt_ok = nullptr;
    QPushButton* bt_cancel = nullptr;
    QFrame* titleStrip = nullptr;
    QToolButton* titleStripClose = nullptr;

    static constexpr const char* kCustomerLogo = "logo_customer.jpg";
    static constexpr const char* kMakerLogo = "logo_bpr.jpg";

signals:
    void programEnds();

public slots:
    void bt_okClick();
    void bt_cancelClick();
    void bt_configClick();
    void bt_cek_updateClick();
    void cb_dbChange();

protected:
    bool PreviewKey(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void buildWindow();
    // Fills cb_db from the INI file; with `cleanup`, also the start's clean-up of the file into it.
    void loadProfiles(IniFile* cleanup);
    void selectDefaultProfile();
    void updateDefaultButton();
    void focusEmptyInput();
    void loadLogo();
    void endProgram();
    void showResult(const LoginResult& result);

    LoginService service_;
    bool ended_ = false;
};

} // namespace kivu
