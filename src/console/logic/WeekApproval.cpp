/*
 * Decides whether a report week stands approved and turns that into permission or refusal for the
 * steps that depend on it. Approve stores the approver, the time, a digest of the report tables
 * and the latest change-history id under the report date. Status reads that row back and compares
 * it with the present history and, on request, with a fresh digest. ExportRefusal and
 * ArchiveRefusal word the result for the user, and RecordOnArchive copies the row beside the
 * archive; these three do nothing while the switch parameter is off.
 */
#include "console/logic/WeekApproval.h"

#include "console/logic/DetailLineFormat.h"
#include "console/logic/KodeFormRegistry.h"
#include "core/Errors.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/ChangeHistory.h"
#include "db/RowStream.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"
#include "login/logic/LoginService.h"
#include "submission/SubmissionFormat.h"

#include <QCryptographicHash>
#include <QSqlQuery>

#include <algorithm>

namespace kivu {

namespace {

QString approvalTable() {
    return Tdm_bpr1::Table("kivu_persetujuan");
}

// Both sides are trimmed, so a name written after a comma and a space in the approvers parameter
// still matches.
bool sameLogin(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The login's password check runs as a login attempt of the approver; the session stays the clerk's.
class KeptSession {
public:
    // Copies the seven session globals that the destructor puts back on every way out of the
    // scope, early return included. A global added to one list must be added to the other.
    KeptSession()
        : user_(SessionUser), userId_(SessionUserId), branch_(SessionBranchCode), date_(SessionDate),
          database_(SessionDatabase), core_(SessionCoreDatabase), profile_(SessionProfileIndex) {}
    ~KeptSession() {
        SessionUser = user_;
        SessionUserId = userId_;
        SessionBranchCode = branch_;
        SessionDate = date_;
        SessionDatabase = database_;
        SessionCoreDatabase = core_;
        SessionProfileIndex = profile_;
    }
    // A copy's destructor would write the old values back a second time, at some later moment.
    KeptSession(const KeptSession&) = delete;
    KeptSession& operator=(const KeptSession&) = delete;

private:
    QString user_, userId_, branch_;
    QDate date_;
    QString database_, core_;
    int profile_;
};

struct StoredApproval {
    bool found = false;
    QString approver;
    QDateTime time;
    QString digest;
    // Last change-history id of the week when it was approved; a larger id now means a later
    // change.
    qint64 historyMark = 0;
};

// An absent row leaves found false and the other fields at their defaults, so callers test found
// first. The value positions below follow the order of the SELECT list.
StoredApproval readApproval(const QDate& periodEnd) {
    QSqlQuery q = dm_bpr1().Query("SELECT disetujui_oleh, waktu, digest, id_riwayat FROM " + approvalTable() +
                                      " WHERE tgl_laporan = ?",
                                  {periodEnd});
    StoredApproval a;
    if (!q.next())
        return a;
    a.found = true;
    a.approver = q.value(0).toString();
    a.time = q.value(1).toDateTime();
    a.digest = q.value(2).toString();
    a.historyMark = q.value(3).toLongLong();
    return a;
}

} // namespace

QString ApprovalStatus::Text() const {
    switch (state) {
    case State::Approved:
        return "Disetujui oleh " + approver + " pada " + time.toString("dd/MM/yyyy HH:mm");
    case State::Voided:
        return WeekApproval::VoidedText();
    case State::None:
        break;
    }
    return "Belum disetujui";
}

// Only "1", after trimming, turns the requirement on; "true" or "01" leaves it off.
bool WeekApproval::Required() {
    return dm_bpr1().ReadParameter(kSwitchParameter, "0").trimmed() == "1";
}

// Each row is formatted into one reused buffer, hashed and dropped, so the digest's cost in memory
// does not grow with the number of lines. The bytes depend on DetailLineFormat and the table's
// rules: a change in either gives stored approvals a different digest and so voids them when it is
// verified.
QString WeekApproval::WeekDigest() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray line;
    QList<QPair<int, QString>> problems;
    for (const RegisteredForm& f : KodeFormRegistry::Read()) {
        // The form's code marks where its rows begin, so the same line under another form gives
        // another digest, and a form without rows still counts.
        hash.addData(QByteArray("#" + f.kodeForm.toUtf8() + "\n"));
        RowStream rows("SELECT * FROM " + Tdm_bpr1::Table(f.namaTable));
        const DetailLineFormat format(rows.Columns(), RulesOfTable(f.namaTable));
        while (rows.Next()) {
            line.resize(0);
            // Format problems are collected only because Append takes the list; they do not affect
            // the digest.
            problems.clear();
            format.Append(rows, line, problems);
            line.append("\r\n");
            hash.addData(line);
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

// With a stored mark of 40, a last history id of 41 gives Voided at once and the tables are not
// read. Only when the history shows no change and verifyDigest is set does the costly digest run;
// without it, a change that left no history row goes unnoticed here.
ApprovalStatus WeekApproval::Status(const QDate& periodEnd, bool verifyDigest) {
    ApprovalStatus status;
    const StoredApproval a = readApproval(periodEnd);
    if (!a.found)
        return status;
    status.approver = a.approver;
    status.time = a.time;
    // A change recorded after the approval voids it; the digest also catches one made outside the program.
    const bool changed =
        ChangeHistory::LastIdOf(periodEnd) > a.historyMark || (verifyDigest && WeekDigest() != a.digest);
    status.state = changed ? ApprovalStatus::State::Voided : ApprovalStatus::State::Approved;
    return status;
}

// The checks that need no password come first, so a login that is not on the list, or that changed
// the week itself, is turned away without using up a password attempt.
QString WeekApproval::Approve(const QDate& periodEnd, const QString& login, const QString& password) {
    const QString name = login.trimmed();
    if (name.isEmpty())
        return "Nama login penyetuju masih kosong...!";
    if (!periodEnd.isValid())
        return "Periode laporan tidak dapat dibaca, persetujuan tidak dapat dicatat.";
    Tdm_bpr1& dm = dm_bpr1();
    // An empty parameter gives an empty list, and then nobody may approve.
    const QStringList approvers = dm.ReadParameter(kApproversParameter, "").split(',', Qt::SkipEmptyParts);
    const bool allowed =
        std::any_of(approvers.cbegin(), approvers.cend(), [&](const QString& a) { return sameLogin(a, name); });
    if (!allowed)
        return "Maaf, login " + name + " tidak berhak menyetujui laporan (parameter " + kApproversParameter + ")...!";
    for (const QString& maker : ChangeHistory::ChangersOf(periodEnd))
        if (sameLogin(maker, name))
            return "Maaf, login " + name +
                   " telah mengubah data laporan minggu ini; persetujuan harus oleh login lain...!";

    {
        // The login's own rules: the password, the block, the expiry and the count of wrong passwords.
        const KeptSession kept;
        LoginService::Options options;
        options.writeIni = false;
        LoginService service(options);
        LoginRequest request;
        request.loginName = name;
        request.password = password;
        const LoginResult r = service.CheckUser(request);
        // Called before the result is examined, so it runs for a refused password as well as for
        // an accepted one.
        service.Unregister();
        if (!r.ok())
            return r.message;
    }

    // The clerk's session is in force again from here, because kept ended with the block above.
    // The table and the user log get the same name, cut to 30 characters.
    const QString stored = name.left(30);
    TransactionGuard::Run([&] {
        // One snapshot for the digest and the history mark: a change after it has a later history row.
        const qint64 mark = ChangeHistory::LastIdOf(periodEnd);
        const QString digest = WeekDigest();
        // Approving again replaces the approver, time, digest and mark together, which makes a
        // voided week approved once more. The update clause has its own placeholders, hence the
        // repeated values.
        dm.ExecSqlLogRaise("INSERT INTO " + approvalTable() +
                               " (tgl_laporan, disetujui_oleh, waktu, digest, id_riwayat) VALUES (?, ?, NOW(), ?, ?) "
                               "ON DUPLICATE KEY UPDATE disetujui_oleh = ?, waktu = NOW(), digest = ?, id_riwayat = ?",
                           {periodEnd, stored, digest, mark, stored, digest, mark});
    });
    dm.WriteUserLog("fr_KIVU", true, "Setujui laporan " + DateTextId(periodEnd) + " oleh " + stored);
    return {};
}

// Asks for the full digest check, so each call reads all registered tables again when approval is
// required.
QString WeekApproval::ExportRefusal(const QDate& periodEnd) {
    if (!Required())
        return {};
    const ApprovalStatus status = Status(periodEnd, true);
    if (status.state == ApprovalStatus::State::Voided)
        return VoidedText() + ".\r\nExport All memerlukan persetujuan baru (" + kSwitchParameter + " = 1).";
    if (status.state == ApprovalStatus::State::None)
        return "Data laporan tanggal " + DateTextId(periodEnd) +
               " belum disetujui.\r\nExport All memerlukan persetujuan (" + kSwitchParameter +
               " = 1): klik Setujui dengan login penyetuju.";
    return {};
}

// Verifies the digest anew instead of relying on the check made at export, since the tables may
// have changed in between.
QString WeekApproval::ArchiveRefusal(const QDate& periodEnd) {
    if (!Required())
        return {};
    const ApprovalStatus status = Status(periodEnd, true);
    if (status.approved())
        return {};
    return (status.state == ApprovalStatus::State::Voided ? VoidedText() : QString("Data laporan belum disetujui")) +
           ".\r\nUpdate Status memerlukan persetujuan (" + kSwitchParameter + " = 1).";
}

// Copies the stored row as it stands without judging it, so ArchiveRefusal has to be asked
// beforehand; without a row for the date the SELECT yields nothing and nothing is inserted. waktu
// stays the time of approval, while dicatat is the time of this copy. Recording the same archive
// code again overwrites its earlier copy.
void WeekApproval::RecordOnArchive(const QDate& periodEnd, const QString& kodeArsip) {
    if (!Required())
        return;
    dm_bpr1().ExecSqlLogRaise(
        "INSERT INTO " + Tdm_bpr1::Table("kivu_persetujuan_arsip") +
            " (kode_arsip, disetujui_oleh, waktu, digest, dicatat) SELECT ?, disetujui_oleh, waktu, "
            "digest, NOW() FROM " +
            approvalTable() +
            " WHERE tgl_laporan = ? ON DUPLICATE KEY UPDATE disetujui_oleh = "
            "VALUES(disetujui_oleh), waktu = VALUES(waktu), digest = VALUES(digest), dicatat = NOW()",
        {kodeArsip, periodEnd});
}

} // namespace kivu
