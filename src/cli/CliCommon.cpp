/*
 * Common ground of the kivu-cli commands: option parsing, reading passwords without showing them,
 * checks of ports, dates and INI paths, and the login. CliSession::Open works from cheap to
 * costly: INI path, profile, user and date are checked first, then the password is read, then
 * LoginService checks the user and completes the login. The destructor undoes what Open reached.
 * Wrong options give CliUsage; refusals and interruptions give CliFailed.
 */
#include "cli/CliCommon.h"

#include "cli/CliGuard.h"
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
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace kivu {

// Stops at the first mistake and reports it in error, so callers must test that before using
// anything else. With "user" as a value name and "yes" as a flag, `--user ANI --yes` gives
// values["user"] = "ANI" and the flag yes.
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
            // Steps over the value as well, so it is not read as an option of its own. When an
            // option is repeated, the last value stays here.
            o.values[name] = args[++i];
        } else {
            o.error = "opsi tidak dikenal: " + a;
            return o;
        }
    }
    return o;
}

// A variable that is set but empty still counts as the answer, and nothing is asked. Without it
// one line is read from standard input, and an input that is already at its end gives an empty
// string.
QString ReadSecret(const char* envName, const QString& prompt) {
    if (qEnvironmentVariableIsSet(envName))
        return qEnvironmentVariable(envName);
    const bool tty = isatty(STDIN_FILENO);
    termios old{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        // Only the echo is turned off; line editing stays on, so Backspace still works while
        // typing.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        // Puts back the settings saved before the prompt; without this the shell would go on
        // hiding what is typed after the program ends.
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    // A line piped from a file with Windows line ends still carries its carriage return, which
    // would otherwise become part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Returns the problem as text, or an empty string on success; password is changed only on success.
QString ReadPasswordFile(const QString& path, QString& password) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return QString("Berkas kata sandi %1 tidak dapat dibaca: %2")
            .arg(path, QString::fromLocal8Bit(strerror(errno)));
    // Checked on the file opened, so it cannot be swapped between the check and the read.
    struct stat st {};
    QString problem;
    // The mask 077 covers all rights of group and others: mode 0600 leaves 0 and passes, 0640
    // leaves 040 and is refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        problem = "Berkas kata sandi " + path + " bukan berkas biasa.";
    else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        problem = "Berkas kata sandi " + path +
                  " ditolak: harus milik pengguna ini dan hanya dapat dibaca pemiliknya (chmod 600).";
    QByteArray text;
    char buffer[4096];
    ssize_t n = 0;
    // A refused file is not read at all, and n then stays 0. The size test ends the loop on a file
    // that is far too long for a password.
    while (problem.isEmpty() && text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    // The message is made before close, which could change errno.
    if (problem.isEmpty() && n < 0)
        problem =
            QString("Berkas kata sandi %1 tidak dapat dibaca: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    ::close(fd);
    if (!problem.isEmpty())
        return problem;
    // The first line, as an editor or `echo` leaves it.
    const qsizetype end = text.indexOf('\n');
    if (end >= 0)
        text.truncate(end);
    if (text.endsWith('\r'))
        text.chop(1);
    password = QString::fromUtf8(text);
    return {};
}

// A null port only checks the text. On failure the caller's value stays as it was; 0 and 65536 are
// both refused.
bool ParsePort(const QString& text, int* port) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 65535)
        return false;
    if (port)
        *port = value;
    return true;
}

QDate ParseDateOption(const QString& text) {
    // Four digits for the year, two for month and day: "226-12-14" or "0226-12-14" is a typing slip, not a date.
    static const QRegularExpression form("^[0-9]{4}-[0-9]{2}-[0-9]{2}$");
    if (!form.match(text).hasMatch())
        return {};
    // The pattern lets "2026-02-30" and "0226-12-14" through; the first fails as a date, the
    // second on the year limit.
    const QDate date = QDate::fromString(text, "yyyy-MM-dd");
    return date.isValid() && date.year() >= 1000 ? date : QDate();
}

QString IniPathProblem(const QString& path, bool mayBeMissing) {
    const QFileInfo info(path);
    if (!info.exists())
        return mayBeMissing ? QString() : "Berkas INI tidak ditemukan: " + path;
    if (!info.isFile())
        return "Berkas INI bukan berkas biasa: " + path;
    return {};
}

void PrintError(const QString& text) {
    std::fprintf(stderr, "%s\n", TerminalText(text).toLocal8Bit().constData());
}

// With an empty problem only the usage is printed; the result is CliUsage all the same.
int UsageError(const QString& problem, const QString& usage) {
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    std::fputs(usage.toLocal8Bit().constData(), stderr);
    return CliUsage;
}

QStringList LoginOptionNames() {
    return {"ini", "profile", "user", "date", "password-file"};
}

namespace {

int usageError(const QString& text) {
    PrintError(text);
    return CliUsage;
}

// The slot of the login window's default entry (KoneksiDefault is a position in its list).
int defaultSlot(const QString& ini) {
    // The list must hold at least one entry, since first() is the fallback for a missing,
    // unreadable or too large position.
    const QList<ProfileEntry> list = ConnectionProfiles(ini).List();
    bool ok = false;
    const int position = IniReadString(ini, "Configuration", "KoneksiDefault", "0").trimmed().toInt(&ok);
    // A position counts from 0 within the list and is not the slot number: if the list held slots
    // 2 and 5, position 1 would mean slot 5.
    return (ok && position >= 0 && position < list.size() ? list[position] : list.first()).slot;
}

int refused(const LoginResult& r) {
    PrintError(r.errorBox ? r.title + ": " + r.message : r.message);
    return CliFailed;
}

} // namespace

CliSession::CliSession()
    : service_([] {
          LoginService::Options o;
          o.writeIni = false; // the workstation's remembered choices stay the login window's
          return o;
      }()) {}

CliSession::~CliSession() {
    // Only a session that passed CheckUser has something to unregister, and that has to come
    // before the connection is closed.
    if (open_)
        service_.Unregister();
    // Closed, not dropped: the server counts a connection that just vanishes as aborted.
    Tdm_bpr1::Destroy();
}

int CliSession::Open(const CliOptions& o) {
    const QString ini =
        QFileInfo(o.value("ini", WritableProgramFolder(QCoreApplication::applicationDirPath()) + "kivu.ini"))
            .absoluteFilePath();
    // The file must already exist here, and it is checked before the program paths are pointed at
    // it.
    if (const QString problem = IniPathProblem(ini, false); !problem.isEmpty())
        return usageError(problem);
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
    // Parsed before the password is asked for, so a mistyped date is reported at once; whether the
    // date is allowed can only be decided after the login.
    QDate date;
    if (o.has("date")) {
        date = ParseDateOption(o.value("date"));
        if (!date.isValid())
            return usageError("opsi --date memerlukan tanggal YYYY-MM-DD (tahun empat angka)");
    }

    Tdm_bpr1::Create();
    LoginRequest request;
    // Slots count from 1, the login's index from 0: slot 25 becomes 24.
    request.profileIndex = slot - 1;
    request.loginName = user;
    if (o.has("password-file")) {
        if (const QString problem = ReadPasswordFile(o.value("password-file"), request.password); !problem.isEmpty()) {
            PrintError(problem);
            return CliFailed;
        }
    } else {
        request.password = ReadSecret("KIVU_PASSWORD", "Password: ");
    }
    // The interruption is tested first, so a Ctrl-C during the password prompt does not lead to
    // the question about an empty password.
    if (CliGuard::Interrupted() || (IsBlank(request.password) && !ShowMsg(3, "Password masih kosong, lanjutkan ?")))
        return CliFailed;
    request.shownHost = IniReadString(ini, LoginService::ProfileSection(slot - 1), "Host", "localhost");
    LoginResult r = service_.CheckUser(request);
    if (!r.ok())
        return refused(r);
    // Set directly after CheckUser, so each early return below still has the destructor unregister
    // the session.
    open_ = true;
    if (CliGuard::Interrupted())
        return CliFailed;

    // Without --date the working date stays the login's: the day after the branch's closing date.
    if (date.isValid()) {
        try {
            const Tdm_bpr1::SecretValues secret(dm_bpr1());
            WorkingDateRules rules;
            const DateDecision d = rules.Decide(date);
            // Messages are shown even when the date is accepted, as they may be mere notices.
            for (const QString& m : d.messages)
                PrintError(m);
            if (!d.accepted)
                return CliFailed;
        } catch (const KivuError& e) {
            PrintError(e.message());
            return CliFailed;
        }
    }
    // Comes after the date decision, so a refused date leaves the login uncompleted.
    r = service_.Complete();
    if (!r.ok())
        return refused(r);
    return CliGuard::Interrupted() ? CliFailed : CliOk;
}

} // namespace kivu
