/*
 * Reads and changes connection profiles kept as numbered sections of one INI file. The object
 * holds only the file's path and the last error; each call reads the file anew, so changes made
 * elsewhere are seen. Store turns the editor's input into key and value pairs for WriteKeys, while
 * Delete moves the later profiles itself. Both gather their changes in one IniFile and write them
 * with a single Save.
 */
#include "login/logic/ConnectionProfiles.h"

#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/TextUtils.h"

namespace kivu {

// Delete moves exactly these keys between slots. A profile key missing here would stay behind in
// its old section and end up with another profile.
const QStringList& ConnectionProfiles::Keys() {
    static const QStringList keys{"Name", "Host",    "Port",   "UserName", "Password", "DatabaseName", "DatabaseCore",
                                  "Id",   "HostVPN", "Online", "SslMode",  "SslCa",    "SslCert",      "SslKey"};
    return keys;
}

QString ConnectionProfiles::Section(int slot) {
    return "KONEKSI_" + ZeroPad(slot, 2);
}

ConnectionProfiles::ConnectionProfiles(const QString& iniFile) : iniFile_(iniFile) {}

QList<ProfileEntry> ConnectionProfiles::List(int lastSlot) const {
    const IniFile ini(iniFile_);
    QList<ProfileEntry> list;
    // With names in slots 1 and 4 the list has two entries, at positions 0 and 1 but with slots 1
    // and 4, so callers must go by the slot and not by the position.
    for (int slot = 1; slot <= qMin(lastSlot, int(kSlots)); ++slot) {
        const QString name = ini.Read(Section(slot), "Name", "");
        if (!IsBlank(name))
            list << ProfileEntry{slot, name};
        else if (slot == 1)
            list << ProfileEntry{slot, kEmptyEntry};
    }
    return list;
}

int ConnectionProfiles::MaxKoneksi() const {
    bool ok = false;
    const int n = IniReadString(iniFile_, "Configuration", "MaxKoneksi", "5").trimmed().toInt(&ok);
    if (!ok)
        return 5;
    // A number outside the range is brought to its nearest end: 0 gives 1 and 40 gives 25.
    return qBound(1, n, int(kSlots));
}

// Gaps are not reused: with slots 1 and 4 named the result is 5, not 2. The 0 for a full list is
// not a slot and must not be passed to Store.
int ConnectionProfiles::NextFreeSlot() const {
    const IniFile ini(iniFile_);
    int highest = 0;
    for (int slot = 1; slot <= kSlots; ++slot)
        if (!IsBlank(ini.Read(Section(slot), "Name", "")))
            highest = slot;
    return highest < kSlots ? highest + 1 : 0;
}

QString ConnectionProfiles::Value(int slot, const QString& key, const QString& def) const {
    return IniReadString(iniFile_, Section(slot), key, def);
}

bool ConnectionProfiles::WriteKeys(int slot, const QList<QPair<QString, QString>>& values) {
    IniFile ini(iniFile_);
    for (const auto& [key, value] : values) {
        // A blank TLS key is no key: the host's default applies, and older files stay as they were.
        if (key.startsWith("Ssl") && value.trimmed().isEmpty())
            ini.DeleteKey(Section(slot), key);
        else
            ini.Write(Section(slot), key, value);
    }
    const bool ok = ini.Save();
    error_ = ini.Error();
    return ok;
}

bool ConnectionProfiles::Store(int slot, const ProfileInput& p, bool keepBlankAccount) {
    QList<QPair<QString, QString>> values{{"Name", p.name}, {"Host", p.host}, {"Port", p.port}};
    // Leaving a key out of the list is what keeps its stored value, since WriteKeys touches only
    // the keys it is given.
    if (!keepBlankAccount || !IsBlank(p.account))
        values.append({"UserName", EncryptText(p.account)});
    if (!IsBlank(p.password))
        values.append({"Password", EncryptText(p.password)});
    values.append({{"DatabaseName", p.databaseName},
                   {"DatabaseCore", p.databaseCore},
                   {"Id", p.id},
                   {"HostVPN", p.hostVpn},
                   {"Online", p.online ? "Y" : "N"},
                   {"SslMode", p.sslMode.trimmed().toUpper()},
                   {"SslCa", p.sslCa.trimmed()},
                   {"SslCert", p.sslCert.trimmed()},
                   {"SslKey", p.sslKey.trimmed()}});
    return WriteKeys(slot, values);
}

bool ConnectionProfiles::Delete(int slot) {
    if (slot < 1 || slot > kSlots) {
        error_ = "slot " + QString::number(slot) + " tidak ada";
        return false;
    }
    IniFile ini(iniFile_);
    auto put = [&](int target, const QString& key, const QString& value) {
        if (value.isEmpty())
            ini.DeleteKey(Section(target), key);
        else
            ini.Write(Section(target), key, value);
    };
    // Goes upwards so that each slot is read before it is overwritten. Deleting 23 copies 24 to
    // 23, then 25 to 24; the other way round, 25 would end up in both. For slot 25 the loop does
    // nothing.
    for (int k = slot; k < kSlots; ++k)
        for (const QString& key : Keys())
            put(k, key, ini.Read(Section(k + 1), key, ""));
    for (const QString& key : Keys())
        put(kSlots, key, "");
    // A section that still holds a key outside Keys(), such as the login's User, is kept.
    for (int k = slot; k <= kSlots; ++k)
        if (ini.HasSection(Section(k)) && ini.Keys(Section(k)).isEmpty())
            ini.EraseSection(Section(k));
    const bool ok = ini.Save();
    error_ = ini.Error();
    return ok;
}

} // namespace kivu
