#pragma once

#include <QDate>
#include <QString>

namespace kivu {

// Process-wide session values: written by the login and the working-date dialog, read everywhere.
extern QString SessionDatabase;
extern QString SessionCoreDatabase;
extern QString SessionUser;
extern QString SessionUserId;
extern QString SessionBranchCode;
extern QDate SessionDate;
extern int SessionProfileIndex;
extern QString SessionCompanyName;
extern QString SessionCompanyAddress;
extern QString SessionCompanyCity;
extern QString SessionCompanyPhone;
extern QString ProgramFolder; // ends in "/"
extern QString IniFilePath;

// Grid colours of the report lists (INI section Configuration), read at every window creation.
struct GridColours {
    QString oddFront = "0";
    QString oddBg = "15780518";
    QString selectedFront = "16777215";
    QString selectedBg = "16711680";
    QString row = "2";
    QString minFront = "32768";
    QString maxFront = "255";
};
extern GridColours SessionGridColours;

// 30 December 1899, the value of an unset date.
QDate DayZero();

// The folder of the INI file and of the program's own files (logs, label files, update.ini), ending in "/":
// `programFolder` when the program may write there (as a copied program folder allows) and it is no system folder
// (/usr, /usr/local, /opt, /bin: an installed program, also run as root), else the user's configuration folder
// $XDG_CONFIG_HOME/kivu (~/.config/kivu, made with mode 0700; without HOME the account's home).
QString WritableProgramFolder(const QString& programFolder);
// Sets ProgramFolder and IniFilePath from the running program file (X -> X.ini in WritableProgramFolder).
// Runs once; later calls keep the first values.
void InitProgramPaths();
// Points ProgramFolder and IniFilePath somewhere else (tests, the command-line tool's --ini).
void SetProgramPaths(const QString& folder, const QString& iniFile);

// Reads the seven grid colour settings from the INI file into SessionGridColours.
void ReadGridColours();

// Process-wide text formats: dates as text are month/day/year.
QString DateToText(const QDate& date);
// Parses month/day/year text (one or two digits for day and month); raises ConversionError.
QDate TextToDate(const QString& text);

} // namespace kivu
