/*
 * Loads and saves the workstation settings kept in the INI file's Configuration section, and
 * writes the small file that tells the updater which setup file and version to use. Load and Save
 * walk one shared colour table, so both handle the same keys. Save treats its two files as a unit:
 * the INI file goes first and is rolled back if the update file fails. The remaining functions
 * interpret a stored colour and filter typed keys.
 */
#include "login/logic/ProgramSettings.h"

#include "core/AtomicFile.h"
#include "core/Ini.h"

#include <QFile>

namespace kivu {

namespace {

const char* const kConfig = "Configuration";

// Ties an INI key to the GridColours member holding its text. A colour added to the table is both
// loaded and saved without further code.
struct ColourKey {
    const char* key;
    QString GridColours::*value;
};

const ColourKey kColourKeys[] = {
    {"ColorGridOddFront", &GridColours::oddFront},
    {"ColorGridOddBg", &GridColours::oddBg},
    {"ColorGridRow", &GridColours::row},
    {"ColorGridSelectedFront", &GridColours::selectedFront},
    {"ColorGridSelectedBg", &GridColours::selectedBg},
    {"ColorGridMinFront", &GridColours::minFront},
    {"ColorGridMaxFront", &GridColours::maxFront},
};

} // namespace

ProgramSettingValues ProgramSettings::Load(const QString& iniFile) {
    const IniFile ini(iniFile);
    ProgramSettingValues v;
    // A default-constructed GridColours supplies the fallback text for each missing key.
    const GridColours defaults;
    for (const ColourKey& c : kColourKeys)
        v.colours.*c.value = ini.Read(kConfig, c.key, defaults.*c.value);
    v.webHost = ini.Read(kConfig, "WebHost", "");
    v.fileSetup = ini.Read(kConfig, "FileSetup", "KestrandiSetup.zip");
    v.serverPusat = ini.Read(kConfig, "ServerPusat", "");
    return v;
}

int ProgramSettings::ColourNumber(const QString& stored, const QString& def) {
    bool ok = false;
    const qlonglong n = stored.trimmed().toLongLong(&ok);
    // The range is 24 bits: " 255 " gives 255, while "-1", "16777216" and an empty text give the
    // default. The default is not range-checked, and one that is no number gives 0.
    if (ok && n >= 0 && n <= 0xFFFFFF)
        return int(n);
    return def.toInt();
}

QString ProgramSettings::UpdateFilePath() {
    return ProgramFolder + "update.ini";
}

bool ProgramSettings::Save(const QString& iniFile, const QString& updateFile, const ProgramSettingValues& values,
                           const QString& version, QString* error) {
    IniFile ini(iniFile);
    for (const ColourKey& c : kColourKeys)
        ini.Write(kConfig, c.key, values.colours.*c.value);
    ini.Write(kConfig, "WebHost", values.webHost);
    ini.Write(kConfig, "FileSetup", values.fileSetup);
    ini.Write(kConfig, "ServerPusat", values.serverPusat);

    IniFile update(updateFile);
    update.Write(kUpdateSection, "1", values.fileSetup);
    update.Write(kUpdateSection, "JumlahFiles", "1");
    update.Write(kUpdateSection, "Version", version);

    // Taken before the INI file changes, to put it back when the update file cannot follow.
    const bool hadIni = QFile::exists(iniFile);
    QByteArray oldIni;
    if (hadIni) {
        QFile f(iniFile);
        // An existing file that cannot be read stops the save before anything is written, because
        // there would be no content to roll back to.
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = IniWriteFailedMessage(iniFile, f.errorString());
            return false;
        }
        oldIni = f.readAll();
    }
    // Recorded before Save, so the rollback below runs only when this call had something to change
    // in the INI file.
    const bool iniChanges = ini.Changed();
    if (!ini.Save()) {
        if (error)
            *error = IniWriteFailedMessage(iniFile, ini.Error());
        return false;
    }
    // The update file goes last, so its failure is the only one that needs the INI file undone.
    if (update.Save())
        return true;
    if (error)
        *error = IniWriteFailedMessage(updateFile, update.Error());
    if (iniChanges) {
        QString why;
        // A file that did not exist before is removed rather than restored as an empty one.
        const bool restored = hadIni ? WriteFileAtomically(iniFile, oldIni, &why) : QFile::remove(iniFile);
        if (!restored && error)
            *error += "\r\nBerkas " + iniFile + " juga tidak dapat dikembalikan: " + why;
    }
    return false;
}

// With "12" and the cursor at 0, "-" is accepted; at cursor 1, or when the text already has one,
// it is refused. A "." is accepted at any position, but only once.
bool ProgramSettings::AcceptsRowKey(const QString& text, int cursor, QChar key) {
    if (key == QChar('\b') || (key >= QChar('0') && key <= QChar('9')))
        return true;
    if (key == QChar('-'))
        return cursor == 0 && !text.contains('-');
    if (key == QChar('.'))
        return !text.contains('.');
    return false;
}

} // namespace kivu
