#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kivu {

// The connection profiles of an INI file: sections KONEKSI_01 .. KONEKSI_25, one slot each.
// The login window, Program settings and `kivu-cli profile` list, add, change and delete profiles
// only through this class, so a slot means the same everywhere.
//
// Each listed entry keeps its own slot number, also when earlier slots are blank; a new profile takes
// the slot after the highest named one; deleting moves every later slot down by one. Every change is
// saved in one atomic write of the INI file: on failure the file is unchanged and Error() says why.

struct ProfileEntry {
    int slot = 0; // 1..25
    QString name; // the profile's Name; "KONEKSI_01 Empty" for a nameless slot 01
};

// What the profile editor collects; the account and password in the clear.
struct ProfileInput {
    QString name, host, port, account, password, databaseName, databaseCore, id, hostVpn;
    bool online = false;
    // TLS: `SslMode` (blank: the host's default), the CA, certificate and key files.
    QString sslMode, sslCa, sslCert, sslKey;
};

class ConnectionProfiles {
public:
    static constexpr int kSlots = 25;
    static constexpr const char* kEmptyEntry = "KONEKSI_01 Empty";

    // The keys of a profile: Name, Host, Port, UserName, Password, DatabaseName, DatabaseCore, Id, HostVPN,
    // Online, SslMode, SslCa, SslCert, SslKey. The login's own key `User` is not one of them.
    static const QStringList& Keys();
    static QString Section(int slot); // "KONEKSI_07" for 7

    explicit ConnectionProfiles(const QString& iniFile);

    // The named slots from 01 to `lastSlot` in order; slot 01 is always listed (as "KONEKSI_01 Empty"
    // when it has no name).
    QList<ProfileEntry> List(int lastSlot = kSlots) const;
    // Configuration/MaxKoneksi: the slots Program settings lists; 5 when missing, blank or not a number.
    int MaxKoneksi() const;
    // The slot after the highest named slot in 01..25 (01 when none is named); 0 when slot 25 is named.
    int NextFreeSlot() const;
    // A stored value of a slot (as stored: UserName and Password stay enciphered).
    QString Value(int slot, const QString& key, const QString& def = {}) const;

    // Writes the profile into the slot. `keepBlankAccount` (Edit): a blank account leaves the stored
    // UserName; otherwise (New) a blank account stores a blank UserName. A blank password never
    // replaces the stored Password. The account and password are stored enciphered.
    bool Store(int slot, const ProfileInput& profile, bool keepBlankAccount);
    // Writes the given keys of one slot as they are; a blank TLS key (SslMode, SslCa, SslCert, SslKey) is removed.
    bool WriteKeys(int slot, const QList<QPair<QString, QString>>& values);
    // Removes the profile of the slot: slots slot..24 each take the keys of the next slot, slot 25
    // is emptied. A key without value is removed rather than written empty; a section left without
    // keys goes.
    bool Delete(int slot);

    QString Error() const { return error_; }

private:
    QString iniFile_;
    QString error_;
};

} // namespace kivu
