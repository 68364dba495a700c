#include "login/logic/LoginService.h"

#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Machine.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "login/logic/ConnectionProfiles.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>

namespace kivu {

namespace {

// The profile the open connection was made for; -2 when this code did not open it.
int connectedProfile = -2;

const char* const kMenu = "fr_LoginBPR";

// The server lock of one login name (case ignored, as the name is compared), held while its attempt is decided.
class NameLock {
public:
    explicit NameLock(const QString& login) : name_("kivu_login_" + Md5Hex(SessionDatabase + "|" + login.toLower())) {
        if (dm_bpr1().QueryScalar("SELECT GET_LOCK(?, 60)", {name_}) != "1")
            throw KivuError("Maaf, login lain dengan user ini sedang diperiksa...!\r\nCoba lagi sebentar lagi.");
    }
    ~NameLock() {
        try {
            dm_bpr1().Query("SELECT RELEASE_LOCK(?)", {name_});
        } catch (const KivuError&) {
            // A lost connection has released it already.
        }
    }
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;

private:
    QString name_;
};

QString errorTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("KIVU") : name;
}

} // namespace

LoginService::LoginService() : LoginService(Options{}) {}

LoginService::LoginService(Options options) : options_(std::move(options)) {}

QString LoginService::RegistrationKey(const QString& loginName) {
    return "LOGIN_KIVU_" + loginName.trimmed().toUpper();
}

QString LoginService::InstanceLimitMessage(const QString& limit, const QList<Tdm_bpr1::InstanceHolder>& holders) {
    QString text = "Penggunaan Aplikasi melebihi jumlah yang ditetapkan (max " + limit + "/PC)...!";
    if (holders.isEmpty())
        return text;
    text += "\r\nProgram yang masih berjalan dengan user ini di komputer ini:";
    for (const Tdm_bpr1::InstanceHolder& h : holders) {
        text +=
            "\r\n- komputer " + h.computer + ", user " + h.user + ", sejak " + h.since.toString("dd/MM/yyyy HH:mm:ss");
        if (h.connection > 0)
            text += " (koneksi database " + QString::number(h.connection) + ")";
    }
    return text + "\r\nTutup salah satu program tersebut, lalu coba lagi. Program yang tidak menanggapi dapat "
                  "diakhiri lewat Task Manager (atau kill), atau koneksinya dihentikan administrator database "
                  "(KILL nomor koneksi).";
}

QString LoginService::ProfileSection(int profileIndex) {
    return ConnectionProfiles::Section(profileIndex + 1);
}

QString LoginService::LogTail() {
    return " Tanggal System : " + DateTextId(SessionDate) + " IP : " + LocalIpAddress() +
           " OS User : " + CurrentUserName().toUpper().trimmed();
}

void LoginService::ConnectProfile(int profileIndex) {
    Tdm_bpr1& dm = dm_bpr1();
    if (profileIndex >= 0)
        SessionProfileIndex = profileIndex;
    // A later attempt with another profile must reach that profile's server, not the first one's.
    if (dm.IsConnected() && connectedProfile == SessionProfileIndex)
        return;
    connectedProfile = -2;
    dm.Connect();
    connectedProfile = SessionProfileIndex;
}

LoginResult LoginService::stop(LoginOutcome outcome, const QString& message, bool terminate) {
    Unregister();
    LoginResult r;
    r.outcome = outcome;
    r.message = message;
    r.terminate = terminate;
    return r;
}

LoginResult LoginService::error(const QString& message) {
    Unregister();
    LoginResult r;
    r.outcome = LoginOutcome::Error;
    r.message = message;
    r.errorBox = true;
    r.title = errorTitle();
    return r;
}

void LoginService::Unregister() {
    if (!registered_)
        return;
    registered_ = false;
    try {
        dm_bpr1().UnregisterInstance(key_);
    } catch (const KivuError&) {
        // The connection is gone: the row cannot be removed now; the error was already reported.
    }
}

LoginResult LoginService::CheckUser(const LoginRequest& request) {
    // Names, password hashes and machine facts of a login never show in the statement monitor.
    const Tdm_bpr1::SecretValues secret(dm_bpr1());
    try {
        return checkUser(request);
    } catch (const KivuError& e) {
        return error(e.clerkText());
    }
}

LoginResult LoginService::Complete() {
    const Tdm_bpr1::SecretValues secret(dm_bpr1());
    try {
        return complete();
    } catch (const KivuError& e) {
        return error(e.clerkText());
    }
}

LoginResult LoginService::checkUser(const LoginRequest& request) {
    registered_ = false;
    const QString section = request.profileIndex >= 0 ? ProfileSection(request.profileIndex) : QString();
    // Step: the session's schemas from the profile.
    if (request.profileIndex >= 0) {
        SessionProfileIndex = request.profileIndex;
        SessionCoreDatabase = IniReadString(IniFilePath, section, "DatabaseCore", "xqt_online");
        SessionDatabase = IniReadString(IniFilePath, section, "DatabaseName", "kivu");
    }
    databaseName_ = SessionDatabase;

    // Step: the connection.
    try {
        ConnectProfile(request.profileIndex);
    } catch (const CredentialsError& e) {
        LoginResult r;
        r.outcome = LoginOutcome::ConnectionFailed;
        r.message = e.message();
        r.errorBox = true;
        r.title = "Perhatian";
        return r;
    } catch (const DbError& e) {
        // The server's or the library's own reason tells a closed port or a refused TLS handshake from a password.
        LoginResult r;
        r.outcome = LoginOutcome::ConnectionFailed;
        r.message =
            "Maaf, tidak dapat terhubung ke database !\r\nPeriksa kembali seting user dan password database anda !";
        if (!IsBlank(e.message()))
            r.message += "\r\n" + e.message();
        r.errorBox = true;
        r.title = "Perhatian";
        return r;
    }
    Tdm_bpr1& dm = dm_bpr1();
    if (!dm.IsConnected()) {
        LoginResult r;
        r.outcome = LoginOutcome::ConnectionFailed;
        r.message = "Maaf, tidak dapat terhubung ke database !";
        r.errorBox = true;
        r.title = "Perhatian";
        return r;
    }

    // A name longer than the user table holds names nobody; it must not reach the registry or the logs either.
    SessionUser = request.loginName.trimmed();
    if (SessionUser.size() > loginNameLimit())
        return stop(LoginOutcome::UnknownUser, "Maaf User Name tidak ditemukan...!", true);

    // Step: the running-instance registry.
    key_ = RegistrationKey(request.loginName);
    if (dm.RegisterInstance(key_))
        return stop(LoginOutcome::InstanceLimit,
                    InstanceLimitMessage(dm.ReadParameter("MAX_LIMIT_PC", "2"), dm.InstanceHolders()));
    registered_ = true;

    // Step: remember the choice (one write of the INI file; a failure is told and the attempt goes on).
    dm.SetDatabase(databaseName_);
    if (options_.writeIni) {
        IniFile ini(IniFilePath);
        if (request.profileIndex >= 0 && ini.Read(section, "Online", "N") == "Y")
            ini.Write(section, "Host", request.shownHost);
        ini.Write("Configuration", "User", request.loginName);
        ini.Write("Configuration", "Host", request.shownHost);
        ini.Write("Configuration", "Version", AppVersion());
        if (request.profileIndex >= 0) {
            const int position = request.listPosition >= 0 ? request.listPosition : request.profileIndex;
            ini.Write("Configuration", "KoneksiDefault", QString::number(position));
            ini.Write(section, "User", request.loginName);
        }
        if (!ini.Save())
            ShowMsg(2, IniWriteFailedMessage(IniFilePath, ini.Error()));
    }

    // Without the rights to log a failure and to set the block, guessing would be unlimited: no attempt goes on,
    // whether its password is right or wrong.
    if (const QString missing = missingLoginRight(); !missing.isEmpty())
        return stop(LoginOutcome::MissingRight, missing);

    // Counting earlier failures, testing the password and recording the outcome happen under one server lock per
    // login name: runs started together take turns, so no more than three wrong passwords are ever tested.
    const NameLock nameLock(SessionUser);

    // Step: the user row.
    QSqlQuery user = dm.Query(
        "SELECT user_id, `password`, nama, `level`, kd_cabang, flg_block, tgl_expired, user_id_induk, "
        "reg_id_gcm, email, kode_perk_kas, kode_perk_kas_utama FROM " +
            Tdm_bpr1::Table("user") + " WHERE " + Tdm_bpr1::SameLoginName("user") + " ORDER BY user_id LIMIT 1",
        {SessionUser});
    if (!user.next())
        return stop(LoginOutcome::UnknownUser, "Maaf User Name tidak ditemukan...!", true);
    SessionUserId = user.value("user_id").toString();
    branchOffice_ = user.value("kd_cabang").toString();
    messagingId_ = user.value("reg_id_gcm").toString();
    email_ = user.value("email").toString();
    cashAccount_ = user.value("kode_perk_kas").toString();
    mainCashAccount_ = user.value("kode_perk_kas_utama").toString();
    SessionBranchCode = dm.QueryScalar(
        "SELECT kode_cabang FROM " + Tdm_bpr1::Table("app_kode_kantor") + " WHERE kode_kantor = ?", {branchOffice_});

    if (user.value("flg_block").toString() == "Y")
        return stop(LoginOutcome::Blocked,
                    "Maaf, User anda sudah di Blokir, \r\nanda tidak berhak menggunakan Aplikasi ini...!", true);

    SessionDate = dm.ClosingDate(SessionBranchCode).addDays(1);
    const QVariant expiry = user.value("tgl_expired");
    const QDate expiryDate = expiry.isNull() ? DayZero() : expiry.toDate();
    if (SessionDate >= expiryDate)
        return stop(LoginOutcome::Expired,
                    "Maaf, User anda telah expired, \r\nanda tidak berhak lagi menggunakan Aplikasi ini...!", true);

    itSupervisorId_ = dm.QueryScalar("SELECT user_id FROM " + Tdm_bpr1::Table("user") +
                                     " WHERE user_code = 3 AND group_menu = 'IT' ORDER BY user_id LIMIT 1");
    androidAuthorisation_ = dm.ReadParameter("OTORISASI_ANDROID", "TIDAK");

    // A name whose failures reached the limit stays refused even if its block could not be set then; its password
    // is not tested any more.
    if (earlierFailures() >= 3) {
        if (!dm.ExecSql("UPDATE " + Tdm_bpr1::Table("user") + " SET flg_block = 'Y' WHERE " +
                            Tdm_bpr1::SameLoginName("user"),
                        {SessionUser}))
            return stop(LoginOutcome::MissingRight, blockFailedMessage(dm.LastExecError()));
        return stop(LoginOutcome::Blocked,
                    "Maaf, User anda sudah di Blokir, \r\nanda tidak berhak menggunakan Aplikasi ini...!", true);
    }

    // Step: the password test. The core stores the MD5 of the Windows code-page bytes; a character that code page
    // cannot hold would turn into "?" and match other passwords, so such a password is simply wrong.
    const QString typed = request.password.trimmed();
    const bool rightPassword = FromAnsi(ToAnsi(typed)) == typed &&
                               dm.QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("user") + " WHERE " +
                                                  Tdm_bpr1::SameLoginName("user") + " AND `password` = ?",
                                              {SessionUser, Md5Hex(typed)}) == "1";
    if (!rightPassword) {
        // The run's own count (any name) or this name's count over earlier runs, whichever is higher.
        const int count = std::max(++failures_, earlierFailures() + 1);
        QString message = "Maaf, user dan password yang anda masukkan salah...!\r\nPeriksa kembali penulisan user dan "
                          "password anda !\r\n";
        if (count == 2)
            message += "Anda sudah melakukan kesalahan 2 kali...\r\nUntuk ke 3 kali User ID anda akan kami "
                       "block...\r\nTerima kasih...";
        if (count >= 3) {
            message = "Maaf User ID anda kami block...!\r\nKejadian ini telah kami catat di log\r\nHarap hubungi "
                      "Administrator\r\nTerima kasih...";
            if (!dm.ExecSql("UPDATE " + Tdm_bpr1::Table("user") + " SET flg_block = 'Y' WHERE " +
                                Tdm_bpr1::SameLoginName("user"),
                            {SessionUser})) {
                // Logged as one more failure, so that the next attempt meets the limit again.
                dm.WriteUserLog(kMenu, true,
                                "Login Failed, ke : " + QString::number(count) + " : " + SessionUser + LogTail());
                return stop(LoginOutcome::MissingRight, blockFailedMessage(dm.LastExecError()), true);
            }
            if (!dm.WriteUserLog(kMenu, true, "Login Failed > 2, Block User : " + SessionUser + LogTail()))
                return stop(LoginOutcome::MissingRight, logFailedMessage(dm.LastExecError()), true);
        } else if (!dm.WriteUserLog(kMenu, true,
                                    "Login Failed, ke : " + QString::number(count) + " : " + SessionUser + LogTail())) {
            return stop(LoginOutcome::MissingRight, logFailedMessage(dm.LastExecError()));
        }
        return stop(LoginOutcome::WrongPassword, message, count >= 3);
    }

    LoginResult r;
    r.outcome = LoginOutcome::PasswordAccepted;
    return r;
}

int LoginService::earlierFailures() {
    // Wrong passwords logged for this name since its last successful login or its last block: separate runs
    // meet the same limit as attempts in one window. The log's id orders its rows; its time has whole seconds,
    // and a failure in the same second as the last success must count. A log without an id has only the time.
    Tdm_bpr1& dm = dm_bpr1();
    const QString order = dm.TableColumns("user_log").contains("id", Qt::CaseInsensitive) ? "id" : "waktu";
    const QString log = Tdm_bpr1::Table("user_log");
    const QString sameName = Tdm_bpr1::SameLoginName("user");
    const QString none = order == "id" ? "0" : "'1000-01-01'";
    return dm
        .QueryScalar("SELECT COUNT(*) FROM " + log + " WHERE kd_menu = ? AND " + sameName +
                         " AND ket LIKE 'Login Failed, ke : %' AND " + order + " > COALESCE((SELECT MAX(" + order +
                         ") FROM " + log + " WHERE kd_menu = ? AND " + sameName +
                         " AND (ket LIKE 'Login Sukses : %' OR ket LIKE 'Login Failed > 2%')), " + none + ")",
                     {kMenu, SessionUser, kMenu, SessionUser})
        .toInt();
}

int LoginService::loginNameLimit() {
    const QString length = dm_bpr1().QueryScalar(
        "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND "
        "TABLE_NAME = 'user' AND COLUMN_NAME = 'user'",
        {SessionDatabase});
    bool ok = false;
    const int limit = length.toInt(&ok);
    return ok && limit > 0 ? limit : 30;
}

QString LoginService::missingLoginRight() {
    // Statements that change no row but need the very rights a failure needs: the server checks the right first.
    Tdm_bpr1& dm = dm_bpr1();
    auto denied = [](const DbError& e) {
        return e.nativeCode() == "1142" || e.nativeCode() == "1143" || e.nativeCode() == "1044";
    };
    try {
        dm.Query("INSERT INTO " + Tdm_bpr1::Table("user_log") +
                 " (`user`, kd_menu, waktu, ket, AppVer) SELECT `user`, kd_menu, waktu, ket, AppVer FROM " +
                 Tdm_bpr1::Table("user_log") + " WHERE 1 = 0");
    } catch (const DbError& e) {
        if (!denied(e))
            throw;
        return logFailedMessage(e.message());
    }
    try {
        dm.Query("UPDATE " + Tdm_bpr1::Table("user") + " SET flg_block = flg_block WHERE 1 = 0");
    } catch (const DbError& e) {
        if (!denied(e))
            throw;
        return blockFailedMessage(e.message());
    }
    return {};
}

QString LoginService::logFailedMessage(const QString& reason) {
    return "Maaf, akun database tidak berhak mencatat login di tabel user_log (hak INSERT)...!\r\nLogin yang salah "
           "tidak dapat dicatat, maka login ditolak.\r\nHarap hubungi Administrator.\r\n" +
           reason;
}

QString LoginService::blockFailedMessage(const QString& reason) {
    return "Maaf, akun database tidak berhak memblokir user di tabel user (hak UPDATE)...!\r\nBlokir tidak dapat "
           "dipasang, maka login ditolak.\r\nHarap hubungi Administrator.\r\n" +
           reason;
}

LoginResult LoginService::complete() {
    Tdm_bpr1& dm = dm_bpr1();

    // The password expiry; a user without a current password row simply keeps none.
    const QString expiry =
        dm.QueryScalar("SELECT tgl_expired FROM " + Tdm_bpr1::Table("user_password") + " WHERE " +
                           Tdm_bpr1::SameLoginName("user") + " AND tgl_expired >= ? ORDER BY id LIMIT 1",
                       {SessionUser, SessionDate});
    passwordExpiry_ = IsBlank(expiry) ? QDate() : TextToDate(expiry);
    loginDate_ = SessionDate;

    // Maintenance lock.
    if (dm.ReadParameter("LOCK_SYSTEM", "TIDAK") == "YA") {
        const QString message = "Maaf, Untuk sementara system tidak dapat diakses...!\r\n" +
                                dm.ReadParameter("LOCK_SYSTEM_MESSAGE", "Sedang Proses Maintenance Database");
        const bool admin = dm.IsAdminUser(SessionUser);
        const LockDecision decision =
            options_.onMaintenanceLock ? options_.onMaintenanceLock(message, admin) : LockDecision::Refuse;
        if (!admin || decision == LockDecision::Refuse)
            return stop(LoginOutcome::MaintenanceLock, message);
        if (decision == LockDecision::ContinueAndUnlock)
            dm.WriteParameter("LOCK_SYSTEM", "TIDAK");
    }

    // Version rule: plain text order, as the parameter has always been compared.
    if (dm.ReadParameter("CEK_LAST_VERSION_KIVU", "YA") == "YA") {
        const QString last = dm.ReadParameter("LAST_VERSION_KIVU", "1.0.0.0");
        const QString mine = AppVersion();
        if (QString::compare(mine, last, Qt::CaseSensitive) < 0)
            return stop(LoginOutcome::VersionTooOld, "Harap Update System ke Versi " + last + "...!");
        if (QString::compare(mine, last, Qt::CaseSensitive) > 0)
            dm.WriteParameter("LAST_VERSION_KIVU", mine);
    }

    // Kept values.
    cashAccountName_ = dm.LookupValue("perkiraan", "kode_perk", cashAccount_, "nama_perk");
    mainCashAccountName_ = dm.LookupValue("perkiraan", "kode_perk", mainCashAccount_, "nama_perk");
    maxLimitRow_ = dm.ReadParameter("MAX_LIMIT_ROW", "25");
    summary_ = dm.QueryScalar("SELECT CONCAT_WS(';', user_id, nama, kd_cabang, penerimaan, pengeluaran, "
                              "kode_perk_kas, penerimaan_ob, pengeluaran_ob, ip_address) FROM " +
                                  Tdm_bpr1::Table("user") + " WHERE user_code IN (2, 3) AND user_id = ?",
                              {SessionUserId});

    dm.ExecSql("UPDATE " + Tdm_bpr1::Table("user") + " SET flag = 1, ip_address = ? WHERE user_id = ?",
               {LocalIpAddress(), SessionUserId});

    QSqlQuery setup =
        dm.Query("SELECT nama, alamat, kota, telp, fax FROM " + Tdm_bpr1::Table("setup") + " ORDER BY id LIMIT 1");
    if (setup.next()) {
        SessionCompanyName = setup.value("nama").toString();
        SessionCompanyAddress = setup.value("alamat").toString();
        SessionCompanyCity = setup.value("kota").toString();
        const QString phone = setup.value("telp").toString();
        const QString fax = setup.value("fax").toString();
        SessionCompanyPhone.clear();
        if (!phone.isEmpty())
            SessionCompanyPhone += "Telp. " + phone;
        if (!fax.isEmpty())
            SessionCompanyPhone += ", Fax. " + fax;
    }

    dm.WriteUserLog(kMenu, true, "Login Sukses : " + SessionUser + LogTail());
    LoginResult r;
    r.outcome = LoginOutcome::Success;
    return r;
}

} // namespace kivu
