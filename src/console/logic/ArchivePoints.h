#pragma once

#include "console/logic/KodeFormRegistry.h"
#include "console/logic/SubmissionExport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kivu {

// One archived report date: a row of kivu_backup_log.
struct ArchiveChoice {
    QString kodeArsip;
    QDate periodEnd;
    QDate periodStart;
};

// The console's period as Update Status records it.
struct ArchivePeriod {
    QString kodeLjk;
    QDate periodStart;
    QDate periodEnd;
};

// What an archive action changed in one table (or its result table).
struct ArchiveChange {
    QString kodeForm; // empty for the header archive, the log and the period
    QString source;
    QString target;
    int rows = 0;
};

// Save Point, Update Status, Restore Data and Restore Point over every registered form.
//
// Every source is checked before anything changes. Report and archive rows change inside one transaction
// for the whole action, a savepoint per form: a form that fails is asked about ("Proses Error, Coba Lagi ?");
// Yes repeats it, No rolls the whole action back. Restore point tables (made and dropped with statements
// that commit at once) are built under temporary names and put in place only when all are complete.
class ArchivePoints {
public:
    enum class Outcome {
        Complete,  // everything done; the success message was shown
        Warned,    // the data changed and is whole, but a follow-up step failed (told as a warning)
        Declined,  // the user said No to the first question
        Refused,   // a check failed before anything changed
        Abandoned, // the user gave up a failing form: nothing changed
        Failed     // an error ended the action: nothing changed
    };

    explicit ArchivePoints(ExportObserver* observer = nullptr) : observer_(observer) {}
    // Without asking, a failing form is given up at once (runs nobody watches).
    void SetAskRetry(bool ask) { askRetry_ = ask; }
    // Runs once a restore has moved the period, before its message (the console shows the new period).
    void SetOnPeriodChanged(const std::function<void()>& reload) { onPeriodChanged_ = reload; }

    // Each asks its own question first.
    Outcome SavePoint(const QDate& periodEnd);
    Outcome UpdateStatus(const ArchivePeriod& period);
    // The restores are asked about before the archive is chosen (ConfirmRestore...).
    Outcome RestoreData(const ArchiveChoice& archive);
    Outcome RestorePoint(const ArchiveChoice& archive);
    static bool ConfirmRestoreData();
    static bool ConfirmRestorePoint();

    // What the last action changed (after Complete or Warned).
    const QList<ArchiveChange>& Changes() const { return changes_; }

    // The archive recorded under a code; nullopt when there is none. Raises DbError.
    static std::optional<ArchiveChoice> FindArchive(const QString& kodeArsip);
    // The restore point table of a report table for an archive code.
    static QString RestorePointTable(const QString& namaTable, const QString& kodeArsip);
    static QString RestoredMessage() { return "Restore Data Hasil Pengiriman berhasil..."; }
    static QString ArchivedMessage() { return "Data Hasil Export sudah berhasil diarsipkan..."; }
    // Update Status of a date archived before.
    static QString ReplaceQuestion(const QString& kodeArsip) {
        return "Arsip " + kodeArsip + " sudah ada, ganti dengan data Save Point sekarang ?";
    }

private:
    struct Form {
        int index;
        RegisteredForm reg;
        QStringList columns; // of the report table
        QString restorePoint;
        QString archive;
    };

    QList<Form> readForms(const QString& kodeArsip);
    // One form's statements under the retry rule; false when the user gives the form up.
    bool runForm(const Form& f, bool guarded, const std::function<int()>& statements, int& rows, QString& reason);
    // Runs an action's body and tells its end; what changed is kept only when it was committed.
    Outcome perform(const QString& action, const std::function<Outcome()>& body);
    // Builds every restore point table under a temporary name, filled by `fill` from `source`, then puts them
    // all in place with one RENAME.
    Outcome buildRestorePoints(const QList<Form>& forms, const std::function<QString(const Form&)>& source,
                               const std::function<int(const Form&, const QString&)>& fill, QString& reason);
    // Runs each form's `statements` under the retry rule, in a savepoint of the caller's transaction, and records
    // what went from `source` to `target`; a form given up stops the action as abandoned.
    void copyEachForm(const QString& action, const QList<Form>& forms,
                      const std::function<QString(const Form&)>& source,
                      const std::function<QString(const Form&)>& target,
                      const std::function<void(const Form&)>& statements);
    // A restore point table that is missing, or whose columns are not its report table's.
    static void checkRestorePoint(const Form& f, QStringList& missing, QStringList& problems);
    // An archive table that is missing, or whose columns are not its report table's and kode_arsip.
    static void checkArchiveTable(const Form& f, QStringList& problems);
    static void dropTables(const QStringList& tables, QStringList* left = nullptr);
    void writePeriodStart(const QDate& periodStart);
    void refill(const QString& action, const QList<Form>& forms, const ArchiveChoice& archive,
                const std::function<QString(const Form&)>& sourceTable, const QString& condition,
                const QVariantList& values);
    static int rowCount();

    ExportObserver* observer_;
    bool askRetry_ = true;
    std::function<void()> onPeriodChanged_;
    QList<ArchiveChange> changes_;
};

} // namespace kivu
