#pragma once

#include <QString>

namespace kivu {

// Tries a connection profile's settings on a connection of its own (never the program's "dm_bpr1"):
// compression on, a 30-second time-out, the profile's TLS as the program would use it. The connection stays open until
// the next Run or until this object goes, which removes it.
class ProfileConnectionTest {
public:
    struct Settings {
        QString host;
        QString port; // decimal text 1-65535; anything else raises ConversionError "Port harus diisi angka...!"
        QString database;
        QString account;  // blank: the stored, deciphered UserName of `section` when there is one
        QString password; // blank: likewise the stored Password
        QString iniFile;
        QString section;                         // the profile's section in iniFile ("KONEKSI_03")
        QString sslMode, sslCa, sslCert, sslKey; // as the profile's TLS keys; a blank mode: the host's default
    };

    ProfileConnectionTest();
    ~ProfileConnectionTest();
    ProfileConnectionTest(const ProfileConnectionTest&) = delete;
    ProfileConnectionTest& operator=(const ProfileConnectionTest&) = delete;

    // Closes an earlier test connection and opens one with the settings; true when it is open.
    bool Run(const Settings& settings);
    bool IsOpen() const;
    QString ConnectionName() const { return name_; }
    QString LastError() const { return lastError_; } // the driver's reason after a failed Run
    QString Cipher() const { return cipher_; }       // the session's TLS cipher after a Run that opened; empty: clear

private:
    QString name_;
    QString lastError_;
    QString cipher_;
};

} // namespace kivu
