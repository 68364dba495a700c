#pragma once

#include "db/Tdm_bpr1.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace kivu {

// The login rules, without windows: usable by the login window and by the command-line tool.
//
// An attempt runs in two halves around the working-date choice:
//   LoginService login;                          // one per run: it counts wrong passwords
//   LoginResult r = login.CheckUser(request);    // connect, register, user, block, expiry, password
//   if (r.outcome == LoginOutcome::PasswordAccepted) {
//       ... let the user choose the working date (WorkingDateRules); when refused: login.Unregister() ...
//       r = login.Complete();                    // lock, version, kept values, company, "Login Sukses"
//   }
// Neither half shows anything: a result carries the Indonesian text to show (ShowMsg kind 2, or, when
// `errorBox` is set, ShowError(title, message)) and whether the program must end. Every result that ends
// an attempt without success has already removed the instance registration.
// The blank-password question ("Password masih kosong, lanjutkan ?") is the caller's, before CheckUser.
// Only an INI file that cannot be written is told at once (ShowMsg kind 2); the attempt goes on.

enum class LoginOutcome {
    PasswordAccepted, // CheckUser: go on with the working date
    Success,          // Complete: session values filled, the console may open
    ConnectionFailed,
    InstanceLimit,
    UnknownUser,   // ends the program
    Blocked,       // ends the program
    Expired,       // ends the program
    WrongPassword, // the third in a row for a name (this run or earlier ones) blocks it and ends the program
    MaintenanceLock,
    VersionTooOld,
    MissingRight, // the database account may not log a failure or set the block: no attempt goes on
    Error,        // a driver or conversion error ended the attempt
};

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Error;
    QString message;        // empty for PasswordAccepted and Success
    bool errorBox = false;  // show with ShowError(title, message) instead of ShowMsg(2, message)
    QString title;          // title of the error box
    bool terminate = false; // the program ends after the message
    bool ok() const { return outcome == LoginOutcome::PasswordAccepted || outcome == LoginOutcome::Success; }
};

struct LoginRequest {
    int profileIndex = -1; // the chosen profile's slot, from 0 (slot KONEKSI_01); -1 when none is chosen
    int listPosition = -1; // its position in the profile list (KoneksiDefault); -1: same as profileIndex
    QString loginName;     // as typed
    QString password;      // as typed
    QString shownHost;     // host shown for the profile (written back when the profile is "Online")
};

// What to do about the maintenance lock (LOCK_SYSTEM = "YA").
enum class LockDecision { Refuse, Continue, ContinueAndUnlock };

class LoginService {
public:
    struct Options {
        bool writeIni = true; // remember user, host, version and profile in the INI file
        // Called when the lock is on, with the lock message and whether the user is an administrator.
        // Unset: everyone is refused.
        std::function<LockDecision(const QString& message, bool isAdmin)> onMaintenanceLock;
    };

    LoginService();
    explicit LoginService(Options options);

    LoginResult CheckUser(const LoginRequest& request);
    LoginResult Complete();
    // Removes this attempt's instance registration (when there is one); never raises.
    void Unregister();

    // "LOGIN_KIVU_" + the login name, trimmed and upper-cased.
    static QString RegistrationKey(const QString& loginName);
    // The refusal at the instance limit, naming the live runs that hold it and how to end them.
    static QString InstanceLimitMessage(const QString& limit, const QList<Tdm_bpr1::InstanceHolder>& holders);
    // " Tanggal System : ... IP : ... OS User : ..." of the log lines.
    static QString LogTail();
    // Sets SessionProfileIndex and opens the connection unless it is already open for that profile.
    static void ConnectProfile(int profileIndex);
    static QString ProfileSection(int profileIndex); // "KONEKSI_01" for index 0

    int FailureCount() const { return failures_; } // wrong passwords in this run, any name
    // Values the login keeps (no other reader in the program).
    QDate PasswordExpiry() const { return passwordExpiry_; } // invalid when the user has no current row
    QDate LoginDate() const { return loginDate_; }
    QString DatabaseName() const { return databaseName_; } // the profile's DatabaseName of the attempt

private:
    LoginResult checkUser(const LoginRequest& request);
    LoginResult complete();
    LoginResult stop(LoginOutcome outcome, const QString& message, bool terminate = false);
    int earlierFailures();
    static int loginNameLimit();
    // The message when the account lacks a right that the lockout needs; empty when it has them.
    static QString missingLoginRight();
    static QString logFailedMessage(const QString& reason);
    static QString blockFailedMessage(const QString& reason);
    LoginResult error(const QString& message);

    Options options_;
    int failures_ = 0;
    QString key_;
    bool registered_ = false;
    QString databaseName_;
    QDate passwordExpiry_;
    QDate loginDate_;
    QString branchOffice_, email_, messagingId_, cashAccount_, mainCashAccount_;
    QString cashAccountName_, mainCashAccountName_, itSupervisorId_, androidAuthorisation_, maxLimitRow_, summary_;
};

} // namespace kivu
