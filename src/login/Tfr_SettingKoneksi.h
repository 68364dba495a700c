#pragma once

#include "login/logic/ConnectionProfiles.h"
#include "login/logic/ProfileConnectionTest.h"
#include "ui/Tfr_template.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kivu {

// The editor of one connection profile. The opener fills the fields (leaving the account fields empty),
// sets EditedProfileSection and Tag 0, shows it modally and, when Tag is 2 afterwards, stores Input().
// The dialog itself never writes the INI file. Tag: 0 opened, 1 changed, 2 accepted.
class Tfr_SettingKoneksi : public Tfr_template {
    Q_OBJECT
public:
    explicit Tfr_SettingKoneksi(QWidget* parent = nullptr);
    ~Tfr_SettingKoneksi() override;

    // The profile's INI section ("KONEKSI_03"): its stored account stands in for blank account fields.
    QString EditedProfileSection;

    // Fills the fields from a profile (the account fields stay empty).
    void Fill(const ProfileInput& profile);
    ProfileInput Input() const;
    // The test connection's name while it exists (for checks), else empty.
    QString TestConnectionName() const;

    QLineEdit* con_name = nullptr;
    QLineEdit* db_host = nullptr;
    QLineEdit* db_port = nullptr;
    QLineEdit* db_host_id = nullptr;
    QLineEdit* db_ip_vpn = nullptr;
    QLineEdit* db_username = nullptr;
    QLineEdit* db_password = nullptr;
    QLineEdit* db_name_zotra = nullptr;
    QLineEdit* db_name_core = nullptr;
    // TLS: the mode (item data: the `SslMode` text, blank for the host's default) and its files.
    QComboBox* cb_ssl_mode = nullptr;
    QLineEdit* db_ssl_ca = nullptr;
    QLineEdit* db_ssl_cert = nullptr;
    QLineEdit* db_ssl_key = nullptr;
    QCheckBox* chk_online = nullptr;
    QCheckBox* chk_test_koneksi = nullptr;
    QPushButton* bt_test = nullptr;
    QPushButton* bt_save = nullptr;
    QPushButton* bt_cancel = nullptr;

public slots:
    void bt_testClick();
    void bt_saveClick();
    void bt_cancelClick();

protected:
    void done(int result) override;

private:
    void buildWindow();
    // Runs the connection test and tells the outcome; false when not connected or on an error.
    bool testConnection();

    std::unique_ptr<ProfileConnectionTest> MyConTest;
};

} // namespace kivu
