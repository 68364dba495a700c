#include "core/Session.h"

#include "core/Errors.h"
#include "core/Ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace kivu {

QString SessionDatabase;
QString SessionCoreDatabase;
QString SessionUser;
QString SessionUserId;
QString SessionBranchCode;
QDate SessionDate(1899, 12, 30);
int SessionProfileIndex = 0;
QString SessionCompanyName;
QString SessionCompanyAddress;
QString SessionCompanyCity;
QString SessionCompanyPhone;
QString ProgramFolder;
QString IniFilePath;
GridColours SessionGridColours;

QDate DayZero() {
    return QDate(1899, 12, 30);
}

namespace {

// A folder under /usr (and /usr/local), /opt, /bin or /sbin: an installed program's.
bool isSystemProgramFolder(const QString& programFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    for (const char* prefix : {"/usr", "/opt", "/bin", "/sbin"})
        if (folder == prefix || folder.startsWith(QString(prefix) + "/"))
            return true;
    return false;
}

// $XDG_CONFIG_HOME, else $HOME/.config, else the account's home from the password database + "/.config".
QString userConfigFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (xdg.startsWith('/'))
        return QDir::cleanPath(xdg);
    QString home = qEnvironmentVariable("HOME");
    // A scheduler may start the program without HOME: the account's own home, not "/".
    if (home.isEmpty())
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
            home = QFile::decodeName(pw->pw_dir);
    return QDir::cleanPath(home + "/.config");
}

} // namespace

QString WritableProgramFolder(const QString& programFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    // access() and not the mode bits: it also answers for root and for a read-only file system. An installed
    // program never writes beside itself, also as root: its files would outlive the package.
    if (!isSystemProgramFolder(folder) && access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return folder + "/";
    const QString config = userConfigFolder() + "/kivu";
    if (QDir().mkpath(config))
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return config + "/";
}

void InitProgramPaths() {
    if (!ProgramFolder.isEmpty())
        return;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    ProgramFolder = WritableProgramFolder(program.absolutePath());
    IniFilePath = ProgramFolder + program.completeBaseName() + ".ini";
}

void SetProgramPaths(const QString& folder, const QString& iniFile) {
    ProgramFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + "/";
    IniFilePath = iniFile;
}

void ReadGridColours() {
    const GridColours d;
    auto read = [](const char* key, const QString& def) {
        return IniReadString(IniFilePath, "Configuration", key, def);
    };
    SessionGridColours.oddFront = read("ColorGridOddFront", d.oddFront);
    SessionGridColours.oddBg = read("ColorGridOddBg", d.oddBg);
    SessionGridColours.selectedFront = read("ColorGridSelectedFront", d.selectedFront);
    SessionGridColours.selectedBg = read("ColorGridSelectedBg", d.selectedBg);
    SessionGridColours.row = read("ColorGridRow", d.row);
    SessionGridColours.minFront = read("ColorGridMinFront", d.minFront);
    SessionGridColours.maxFront = read("ColorGridMaxFront", d.maxFront);
}

QString DateToText(const QDate& date) {
    return date.toString("MM/dd/yyyy");
}

QDate TextToDate(const QString& text) {
    static const QRegularExpression re(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(\s.*)?$)");
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        if (d.isValid())
            return d;
    }
    throw ConversionError(QString("'%1' bukan tanggal yang sah...!").arg(text));
}

} // namespace kivu
