#include "cli/CliCommon.h"

#include "cli/TerminalPrompter.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "login/logic/ConnectionProfiles.h"
#include "login/logic/WorkingDateRules.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

CliOptions ParseCliOptions(const QStringList& args, const QStringList& valueNames, const QStringList& flagNames) {
    CliOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (!a.startsWith("--")) {
            o.error = "argumen tidak dikenal: " + a;
            return o;
        }
        const QString name = a.mid(2);
        if (flagNames.contains(name)) {
            o.flags << name;
        } else if (valueNames.contains(name)) {
            if (i + 1 >= args.size()) {
                o.error = "opsi --" + name + " memerlukan nilai";
                return o;
            }
            o.values[name] = args[++i];
        } else {
            o.error = "opsi tidak dikenal: " + a;
            return o;
        }
    }
    return o;
}

QString ReadSecret(const char* envName, const QString& prompt) {
    if (qEnvironmentVariableIsSet(envName))
        return qEnvironmentVariable(envName);
    const bool tty = isatty(STDIN_FILENO);
    termios old{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

QStringList LoginOptionNames() {
    return {"ini", "profile", "user", "date"};
}

namespace {

void printErr(const QString& text) {
    std::fprintf(stderr, "%s\n", TerminalText(text).toLocal8Bit().constData());
}

int usageError(const QString& text) {
    printErr(text);
    return CliUsage;
}

// The slot of the login window's default entry (KoneksiDefault is a position in its list).
int defaultSlot(const QString& ini) {
    const QList<ProfileEntry> list = ConnectionProfiles(ini).List();
    bool ok = false;
    const int position = IniReadString(ini, "Configuration", "KoneksiDefault", "0").trimmed().toInt(&ok);
    return (ok && position >= 0 && position < list.size() ? list[position] : list.first()).slot;
}

int refused(const LoginResult& r) {
    printErr(r.errorBox ? r.title + ": " + r.message : r.message);
    return CliFailed;
}

} // namespace

CliSession::CliSession()
    : service_([] {
          LoginService::Options o;
          o.countFailures = false;
          o.writeIni = false; // the workstation's remembered choices stay the login window's
          return o;
      }()) {}

CliSession::~CliSession() {
    if (open_)
        service_.Unregister();
}

int CliSession::Open(const CliOptions& o) {
    const QString ini =
        QFileInfo(o.value("ini", QCoreApplication::applicationDirPath() + "/kivu.ini")).absoluteFilePath();
    if (!QFileInfo::exists(ini))
        return usageError("Berkas INI tidak ditemukan: " + ini);
    SetProgramPaths(QFileInfo(ini).absolutePath(), ini);

    int slot = defaultSlot(ini);
    if (o.has("profile")) {
        bool ok = false;
        slot = o.value("profile").toInt(&ok);
        if (!ok || slot < 1 || slot > 25)
            return usageError("opsi --profile memerlukan nomor profil 1..25");
    }
    const QString user = o.value("user", IniReadString(ini, "Configuration", "User", "")).trimmed();
    if (user.isEmpty())
        return usageError("opsi --user memerlukan nama pengguna");
    QDate date;
    if (o.has("date")) {
        date = QDate::fromString(o.value("date"), "yyyy-MM-dd");
        if (!date.isValid())
            return usageError("opsi --date memerlukan tanggal YYYY-MM-DD");
    }

    Tdm_bpr1::Create();
    LoginRequest request;
    request.profileIndex = slot - 1;
    request.loginName = user;
    request.password = ReadSecret("KIVU_PASSWORD", "Password: ");
    if (IsBlank(request.password) && !ShowMsg(3, "Password masih kosong, lanjutkan ?"))
        return CliFailed;
    request.shownHost = IniReadString(ini, LoginService::ProfileSection(slot - 1), "Host", "localhost");
    LoginResult r = service_.CheckUser(request);
    if (!r.ok())
        return refused(r);
    open_ = true;

    // Without --date the working date stays the login's: the day after the branch's closing date.
    if (date.isValid()) {
        try {
            WorkingDateRules rules;
            const DateDecision d = rules.Decide(date);
            for (const QString& m : d.messages)
                printErr(m);
            if (!d.accepted)
                return CliFailed;
        } catch (const KivuError& e) {
            printErr(e.message());
            return CliFailed;
        }
    }
    r = service_.Complete();
    if (!r.ok())
        return refused(r);
    return CliOk;
}
