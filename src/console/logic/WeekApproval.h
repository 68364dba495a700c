#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kivu {

// Where the week stands with its approval.
struct ApprovalStatus {
    enum class State { None, Approved, Voided };
    State state = State::None;
    QString approver;
    QDateTime time;

    bool approved() const { return state == State::Approved; }
    // "Disetujui oleh X pada dd/MM/yyyy HH:mm", "Belum disetujui" or the voiding message.
    QString Text() const;
};

// Maker–checker approval of a report week, without windows: a login other than those who changed the week's rows
// (by the change history) approves it with its own password, under the login's own check and lockout rules. The
// approval keeps the approver, the time and a digest of the eleven report tables as Export All writes them; a later
// change of the week voids it. While the parameter KIVU_WAJIB_PERSETUJUAN is not "1" the approval only informs;
// with "1", Export All refuses a week without a standing approval and Update Status records it beside the archive.
class WeekApproval {
public:
    static constexpr const char* kSwitchParameter = "KIVU_WAJIB_PERSETUJUAN";
    // Login names that may approve, separated by commas (letter case ignored).
    static constexpr const char* kApproversParameter = "KIVU_PENYETUJU";

    static QString VoidedText() { return "Persetujuan batal: data berubah setelah disetujui"; }

    static bool Required();
    // The week's approval; with `verifyDigest` the report tables are read again and compared with it.
    static ApprovalStatus Status(const QDate& periodEnd, bool verifyDigest);
    // Approves the week as `login`; empty when approved, otherwise the reason (Indonesian). A wrong password counts
    // toward the login's block as at the login window.
    static QString Approve(const QDate& periodEnd, const QString& login, const QString& password);
    // Export All asks before it writes: empty when the week may leave, otherwise the reason.
    static QString ExportRefusal(const QDate& periodEnd);
    // Update Status asks before it archives: empty when the week may be archived, otherwise the reason.
    static QString ArchiveRefusal(const QDate& periodEnd);
    // Update Status, inside its transaction: the week's approver beside the archive (when approval is required).
    // Raises DbError.
    static void RecordOnArchive(const QDate& periodEnd, const QString& kodeArsip);
    // SHA-256 (hex) of every registered form's detail lines as Export All writes them, in kode_form order.
    static QString WeekDigest();
};

} // namespace kivu
