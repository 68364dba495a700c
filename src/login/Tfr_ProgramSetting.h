#pragma once

#include "ui/Tfr_template.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kivu {

class ColourSelect;
class Tfr_SettingKoneksi;

// The workstation's local settings: grid colours, update information (both written on Save) and the
// connection profiles (New, Edit and Delete take effect in the INI file at once). Tag 2 after Save.
class Tfr_ProgramSetting : public Tfr_template {
    Q_OBJECT
public:
    explicit Tfr_ProgramSetting(QWidget* parent = nullptr);

    // Shows the profile editor and returns when it is closed. Default: modal.
    std::function<void(Tfr_SettingKoneksi& editor)> openEditor;

    int SelectedSlot() const; // slot (1..25) of the selected profile entry; 0 when none

    ColourSelect* ColorGridOddFront = nullptr;
    ColourSelect* ColorGridOddBg = nullptr;
    QLineEdit* ColorGridRow = nullptr;
    ColourSelect* ColorGridSelectedFront = nullptr;
    ColourSelect* ColorGridSelectedBg = nullptr;
    ColourSelect* ColorGridMinFront = nullptr;
    ColourSelect* ColorGridMaxFront = nullptr;

    QLineEdit* nm_versi = nullptr;
    QLineEdit* nm_domain = nullptr;
    QLineEdit* nm_file_setup = nullptr;
    QLineEdit* nm_ip_sms = nullptr;

    QComboBox* cb_backup_db = nullptr;
    QLineEdit* con_host = nullptr;
    QLineEdit* con_port = nullptr;
    QLineEdit* con_db = nullptr;
    QLineEdit* con_db_report = nullptr;
    QLineEdit* con_host_id = nullptr;
    QLineEdit* con_ip_vpn = nullptr;
    QPushButton* bt_new = nullptr;
    QPushButton* bt_edit = nullptr;
    QPushButton* bt_delete = nullptr;

    QPushButton* bt_ok = nullptr;
    QPushButton* bt_cancel = nullptr;

public slots:
    void cb_backup_dbChange();
    void bt_newClick();
    void bt_editClick();
    void bt_deleteClick();
    void bt_okClick();
    void bt_cancelClick();

private:
    QWidget* buildColours();
    QWidget* buildUpdate();
    QWidget* buildProfiles();
    void loadSettings();
    // Lists slots 01..MaxKoneksi and selects the entry of `slot` when listed, else position `fallback`.
    void loadProfiles(int slot, int fallback = 0);
    // Opens the editor on the slot; true when it was accepted and stored.
    bool editSlot(int slot, bool isNew);
};

} // namespace kivu
