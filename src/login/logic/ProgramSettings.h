#pragma once

#include "core/Session.h"

#include <QString>

namespace kivu {

// The workstation settings of Program settings, without the window: the seven grid colours, the update
// information and the update file for the external updater.
struct ProgramSettingValues {
    GridColours colours; // decimal texts; ColorGridRow as typed
    QString webHost;
    QString fileSetup;
    QString serverPusat;
};

class ProgramSettings {
public:
    static constexpr const char* kUpdateSection = "VantBPR";

    // Reads the settings with their defaults.
    static ProgramSettingValues Load(const QString& iniFile);
    // A stored colour as a number; the default's number when the text is not a colour number (0..16777215).
    static int ColourNumber(const QString& stored, const QString& def);
    // "update.ini" in the program folder.
    static QString UpdateFilePath();
    // Writes the settings to the INI file and the update file (`1` = setup file, JumlahFiles = "1",
    // Version = version) as one action: on failure both files keep their old content and `error` says
    // which file and why.
    static bool Save(const QString& iniFile, const QString& updateFile, const ProgramSettingValues& values,
                     const QString& version, QString* error);
    // The key filter of ColorGridRow: whether `key` may be typed at `cursor` into `text`: backspace, the
    // digits, a "-" at the start and a decimal separator "." when the text has none yet.
    static bool AcceptsRowKey(const QString& text, int cursor, QChar key);
};

} // namespace kivu
