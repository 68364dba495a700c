/*
 * Moves the weekly data between the report tables, one restore point table per form and archive
 * code, and archive tables whose rows carry the code in kode_arsip. The four actions run inside
 * perform, which turns errors into a message and an Outcome, and they check all the tables they
 * need before changing data. Copies into archive or report tables run in one transaction, form by
 * form. Restore points are built under temporary names and renamed, because MySQL commits
 * implicitly on table definition statements. changes_ gathers what was written and survives only a
 * Complete or Warned outcome.
 */
#include "console/logic/ArchivePoints.h"

#include "console/logic/WeekApproval.h"
#include "console/logic/WeeklyOrder.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/ChangeHistory.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"
#include "submission/SubmissionFormat.h"

#include <QHash>
#include <QSqlQuery>

namespace kivu {

namespace {

// Ends an action with a message; thrown inside a guarded block it rolls the block back first.
class ActionStop : public KivuError {
public:
    // Carries the outcome along with the message, so perform can tell a refusal or an abandoned
    // run from a failure.
    ActionStop(const QString& message, ArchivePoints::Outcome outcome) : KivuError(message), outcome_(outcome) {}
    ArchivePoints::Outcome outcome() const { return outcome_; }

private:
    ArchivePoints::Outcome outcome_;
};

const QString kNothingChanged = "Tidak ada data yang berubah.";
// Identifiers may hold 64 characters; restore point tables add "_" + code and, while built, a suffix of 4.
constexpr int kMaxTableName = 64 - 13;

QString table(const QString& name) {
    return Tdm_bpr1::Table(name);
}

// Naming the columns on both sides of an INSERT ... SELECT pairs them explicitly and allows one
// side to have an extra kode_arsip.
QString columnList(const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << Tdm_bpr1::Ident(c);
    return quoted.join(", ");
}

// Compares position by position and ignores case: (A, b) equals (a, B), but (a, b) does not equal
// (b, a).
bool sameColumns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString formName(const RegisteredForm& f) {
    return "Form " + f.kodeForm + " (" + f.namaTable + ")";
}

// Does nothing for an empty list. Otherwise all the collected problems go into one message, so the
// clerk sees them together and not one per attempt.
void refuseIf(const QStringList& problems, const QString& head) {
    if (!problems.isEmpty())
        throw ActionStop(head + "\r\n" + problems.join("\r\n") + "\r\n" + kNothingChanged,
                         ArchivePoints::Outcome::Refused);
}

} // namespace

// Runs the body of an action and settles its outcome. The starting value Failed is what remains
// when a KivuError other than ActionStop ends the body.
ArchivePoints::Outcome ArchivePoints::perform(const QString& action, const std::function<Outcome()>& body) {
    changes_.clear();
    Outcome outcome = Outcome::Failed;
    try {
        outcome = body();
    } catch (const ActionStop& s) {
        // ActionStop derives from KivuError, so its handler has to stand before the general one or
        // its own message and outcome would be lost.
        ShowMsg(2, s.message());
        outcome = s.outcome();
    } catch (const KivuError& e) {
        ShowMsg(2, "Proses " + action + " GAGAL...!\r\n" + e.message() + "\r\n" + kNothingChanged);
    }
    // Only committed changes are reported.
    if (outcome != Outcome::Complete && outcome != Outcome::Warned)
        changes_.clear();
    return outcome;
}

// Table "form_a" with code "X1" gives "form_a_X1". Building, checking and restoring all take the
// name from here by way of readForms.
QString ArchivePoints::RestorePointTable(const QString& namaTable, const QString& kodeArsip) {
    return namaTable + "_" + kodeArsip;
}

bool ArchivePoints::ConfirmRestoreData() {
    return ShowMsg(3, "Restore Data Hasil Pengiriman, lanjutkan ?");
}

bool ArchivePoints::ConfirmRestorePoint() {
    return ShowMsg(3, "Restore Data dari Restore Point, lanjutkan ?");
}

// The result is empty if the log has no row for this code.
std::optional<ArchiveChoice> ArchivePoints::FindArchive(const QString& kodeArsip) {
    QSqlQuery q = dm_bpr1().Query("SELECT kode_arsip, tgl_laporan, tgl_awal FROM " + table("kivu_backup_log") +
                                      " WHERE kode_arsip = ?",
                                  {kodeArsip});
    if (!q.next())
        return std::nullopt;
    return ArchiveChoice{q.value(0).toString(), q.value(1).toDate(), q.value(2).toDate()};
}

// ROW_COUNT() reports on the connection's previous statement, so this has to follow the INSERT
// directly, with no other query in between.
int ArchivePoints::rowCount() {
    return dm_bpr1().QueryScalar("SELECT ROW_COUNT()").toInt();
}

// Reads the registered forms with their columns and derived table names. Problems are gathered
// over the whole registry before refusing, so a returned list covers every registered form and no
// form has an empty column list.
QList<ArchivePoints::Form> ArchivePoints::readForms(const QString& kodeArsip) {
    QList<Form> forms;
    QStringList problems;
    const QList<RegisteredForm> registry = KodeFormRegistry::Read();
    for (int i = 0; i < registry.size(); ++i) {
        const RegisteredForm& r = registry[i];
        // The name is put into SQL text and extended, so both its form and its length are checked.
        // The limit is 64 - 13 = 51: a name of 51 characters plus "_", a code of 8 and a suffix of
        // 4 makes exactly 64.
        if (!Tdm_bpr1::IsIdent(r.namaTable) || r.namaTable.size() > kMaxTableName) {
            problems << formName(r) + ": nama tabel tidak sah";
            continue;
        }
        Form f{i, r, dm_bpr1().TableColumns(r.namaTable), RestorePointTable(r.namaTable, kodeArsip),
               r.namaTable + "_arsip"};
        if (f.columns.isEmpty())
            problems << formName(r) + ": tabel laporan tidak ditemukan";
        forms << f;
    }
    refuseIf(problems, "Tabel laporan tidak dapat diproses...!");
    return forms;
}

// Repeats one form's statements until they succeed or the clerk gives up. Returns false with the
// last error in reason; rows is set by the successful attempt.
bool ArchivePoints::runForm(const Form& f, bool guarded, const std::function<int()>& statements, int& rows,
                            QString& reason) {
    if (observer_)
        observer_->FormBegin(f.index, f.reg.kodeForm, f.reg.namaTable);
    for (;;) {
        try {
            // Guarded statements get a TransactionGuard of their own inside the caller's, so a
            // failed attempt is undone before the next. Unguarded ones must clear away what a
            // failed attempt left, as the table building does with its DROP first.
            if (guarded)
                TransactionGuard::Run([&] { rows = statements(); });
            else
                rows = statements();
            CurrentPrompter().ProcessEvents();
            if (observer_)
                observer_->FormEnd(f.index, rows);
            return true;
        } catch (const TransactionAborted&) {
            // This error is never offered for a retry: it leaves the loop and goes on to the
            // enclosing transaction.
            throw;
        } catch (const KivuError& e) {
            reason = formName(f.reg) + ": " + e.message();
            // Without askRetry_ the first failure ends the form and no question is shown.
            const bool again = askRetry_ && ShowMsg(3, "Proses Error, Coba Lagi ?");
            CurrentPrompter().ProcessEvents();
            if (!again)
                return false;
        }
    }
}

// A failed drop does not stop the others. Its name is added to left if the caller passed a list
// and is ignored otherwise.
void ArchivePoints::dropTables(const QStringList& tables, QStringList* left) {
    for (const QString& t : tables) {
        if (!dm_bpr1().ExecSql("DROP TABLE IF EXISTS " + table(t)) && left)
            *left << t;
    }
}

// Builds the complete set of restore points beside the existing ones and swaps them in at the end.
// Until the swap the earlier restore points are untouched, so giving up on any form only costs the
// temporary tables.
ArchivePoints::Outcome ArchivePoints::buildRestorePoints(const QList<Form>& forms,
                                                         const std::function<QString(const Form&)>& source,
                                                         const std::function<int(const Form&, const QString&)>& fill,
                                                         QString& reason) {
    QStringList building, previous;
    QList<ArchiveChange> built;
    for (const Form& f : forms) {
        building << f.restorePoint + "_tmp";
        previous << f.restorePoint + "_old";
    }
    // Left over by an interrupted run.
    dropTables(building + previous);
    if (observer_)
        observer_->FormsBegin(int(forms.size()));
    for (const Form& f : forms) {
        const QString tmp = f.restorePoint + "_tmp";
        int rows = 0;
        const bool done = runForm(
            f, false,
            [&] {
                Tdm_bpr1& dm = dm_bpr1();
                // Dropped again here because runForm may repeat these statements after a failure
                // that left the table half filled.
                dm.ExecSqlRaise("DROP TABLE IF EXISTS " + table(tmp));
                // LIKE keeps the unique key that CREATE ... AS SELECT would drop.
                dm.ExecSqlRaise("CREATE TABLE " + table(tmp) + " LIKE " + table(f.reg.namaTable));
                return fill(f, tmp);
            },
            rows, reason);
        if (!done) {
            // The list names the tables of all forms, including those not created yet; IF EXISTS
            // makes that harmless.
            dropTables(building);
            return Outcome::Abandoned;
        }
        built << ArchiveChange{f.reg.kodeForm, source(f), f.restorePoint, rows};
    }
    // One statement puts every new table in place at once; the previous ones are dropped afterwards.
    QStringList renames;
    QStringList replaced;
    try {
        // MySQL carries the renames out from left to right, so the current name must be freed
        // before the new table takes it. For table T and code K the list is "T_K TO T_K_old,
        // T_K_tmp TO T_K"; without an earlier restore point it is just the second pair.
        for (const Form& f : forms) {
            if (dm_bpr1().TableExists(f.restorePoint)) {
                renames << table(f.restorePoint) + " TO " + table(f.restorePoint + "_old");
                replaced << f.restorePoint + "_old";
            }
        }
        for (const Form& f : forms)
            renames << table(f.restorePoint + "_tmp") + " TO " + table(f.restorePoint);
        dm_bpr1().ExecSqlRaise("RENAME TABLE " + renames.join(", "));
    } catch (const KivuError& e) {
        reason = e.message();
        dropTables(building);
        return Outcome::Failed;
    }
    // A table that cannot be dropped now is removed at the start of the next build for the same
    // code.
    dropTables(replaced);
    // Added only after the rename, since until then none of the built tables is in use.
    changes_ << built;
    return Outcome::Complete;
}

void ArchivePoints::writePeriodStart(const QDate& periodStart) {
    // The day before the archive's first day: the console then shows the archive's own period.
    const QDate closed = periodStart.addDays(-1);
    Tdm_bpr1& dm = dm_bpr1();
    try {
        // An UPDATE that matches no row succeeds without storing anything, so the row is counted
        // first and inserted if there is none. An archive that starts on the 8th stores the 7th.
        if (dm.QueryScalar("SELECT COUNT(*) FROM " + table("sistem") + " WHERE jenis = 'TGL_KIVU'") == "0")
            dm.ExecSqlRaise("INSERT INTO " + table("sistem") + " (jenis, tanggal) VALUES ('TGL_KIVU', ?)", {closed});
        else
            dm.ExecSqlRaise("UPDATE " + table("sistem") + " SET tanggal = ? WHERE jenis = 'TGL_KIVU'", {closed});
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError& e) {
        // Thrown inside the transaction of refill, so the report tables that were already refilled
        // are rolled back too.
        throw ActionStop("Periode laporan (TGL_KIVU) tidak dapat disimpan...!\r\n" + e.message() + "\r\n" +
                             kNothingChanged,
                         Outcome::Failed);
    }
    // The form code is empty because this change belongs to no single form.
    changes_ << ArchiveChange{{}, "TGL_KIVU " + closed.toString("yyyy-MM-dd"), "sistem", 1};
}

// Copies the report tables into restore points for this date and then records the step that Update
// Status depends on.
ArchivePoints::Outcome ArchivePoints::SavePoint(const QDate& periodEnd) {
    if (!ShowMsg(3, "Data Hasil Export akan diarsipkan, lanjutkan ?"))
        return Outcome::Declined;
    return perform("Save Point", [&] {
        const QList<Form> forms = readForms(ArchiveCode(periodEnd));
        QString reason;
        const Outcome built = buildRestorePoints(
            forms, [](const Form& f) { return f.reg.namaTable; },
            [](const Form& f, const QString& tmp) {
                // SELECT * fits because the temporary table was created LIKE this very table and
                // so has the same columns in the same order.
                dm_bpr1().ExecSqlRaise("INSERT INTO " + table(tmp) + " SELECT * FROM " + table(f.reg.namaTable));
                return rowCount();
            },
            reason);
        if (built == Outcome::Abandoned)
            throw ActionStop("Proses Save Point dibatalkan...!\r\n" + reason + "\r\n" + kNothingChanged, built);
        if (built == Outcome::Failed)
            throw ActionStop("Proses Save Point GAGAL...!\r\n" + reason + "\r\n" + kNothingChanged, built);
        try {
            // Recorded after the swap, which cannot be rolled back. A failure here therefore gives
            // a warning and not "nothing changed".
            WeeklyOrder::Record(WeeklyOrder::Step::SavePoint, periodEnd);
        } catch (const TransactionAborted&) {
            throw;
        } catch (const KivuError& e) {
            // The restore points stand, but Update Status would not know they were made after the export.
            ShowMsg(2, "Restore Point sudah dibuat, tetapi Save Point tidak dapat dicatat...!\r\n" + e.message() +
                           "\r\nJalankan Save Point lagi sebelum Update Status.");
            return Outcome::Warned;
        }
        ShowMsg(1, ArchivedMessage());
        return Outcome::Complete;
    });
}

// Archives the restore points, not the live report tables, so what is stored is what the last Save
// Point held. The sequence is approval, table checks, question about replacing, one transaction
// for all writes, then removal of the restore points.
ArchivePoints::Outcome ArchivePoints::UpdateStatus(const ArchivePeriod& period) {
    if (!ShowMsg(3, "Data Hasil Pengiriman akan dibackup, lanjutkan ?"))
        return Outcome::Declined;
    const QString kodeArsip = ArchiveCode(period.periodEnd);
    return perform("Update Status", [&] {
        Tdm_bpr1& dm = dm_bpr1();
        if (const QString refusal = WeekApproval::ArchiveRefusal(period.periodEnd); !refusal.isEmpty())
            throw ActionStop(refusal, Outcome::Refused);
        const QList<Form> forms = readForms(kodeArsip);
        // Every restore point and archive table is checked before any archived row is deleted.
        QStringList missing, problems;
        for (const Form& f : forms) {
            checkRestorePoint(f, missing, problems);
            checkArchiveTable(f, problems);
        }
        const QStringList headerColumns = dm.TableColumns("kivu_header");
        // The archive needs the header's columns in the same order with kode_arsip last. A missing
        // archive table has no columns and fails the same comparison.
        if (headerColumns.isEmpty() ||
            !sameColumns(dm.TableColumns("kivu_header_arsip"), headerColumns + QStringList{"kode_arsip"}))
            problems << "kivu_header_arsip: tidak ada, atau kolomnya bukan kolom kivu_header + kode_arsip";
        // Missing restore points are reported first and separately, because the remedy is a new
        // Save Point and not a repair of tables.
        refuseIf(missing, "Table Restore Point tidak ditemukan...! Jalankan Save Point lebih dulu.");
        refuseIf(problems, "Tabel arsip tidak dapat diproses...!");
        // A date archived before is archived again from the new Save Point, after the clerk agrees; its log row
        // keeps its first creation and records the replacement.
        const bool replacing =
            dm.QueryScalar("SELECT COUNT(*) FROM " + table("kivu_backup_log") + " WHERE kode_arsip = ?", {kodeArsip}) !=
            "0";
        if (replacing && !ShowMsg(3, ReplaceQuestion(kodeArsip)))
            return Outcome::Declined;

        if (observer_)
            observer_->FormsBegin(int(forms.size()));
        // Forms, header rows, log row, recorded step and approval are committed together; an
        // exception from any of them undoes the whole archive run.
        TransactionGuard::Run([&] {
            copyEachForm(
                "Update Status", forms, [](const Form& f) { return f.restorePoint; },
                [](const Form& f) { return f.archive; },
                [&](const Form& f) {
                    const QString cols = columnList(f.columns);
                    // Removing the rows of this code first means that archiving a date again
                    // replaces them and does not double them.
                    dm.ExecSqlRaise("DELETE FROM " + table(f.archive) + " WHERE kode_arsip = ?", {kodeArsip});
                    dm.ExecSqlRaise("INSERT INTO " + table(f.archive) + " (" + cols + ", `kode_arsip`) SELECT " + cols +
                                        ", ? FROM " + table(f.restorePoint),
                                    {kodeArsip});
                });
            try {
                // The header has no restore point, so its rows are taken from kivu_header itself,
                // limited to this bank code and report date. This part has no retry: an error ends
                // the action.
                TransactionGuard::Run([&] {
                    const QString cols = columnList(headerColumns);
                    dm.ExecSqlRaise("DELETE FROM " + table("kivu_header_arsip") + " WHERE kode_arsip = ?", {kodeArsip});
                    dm.ExecSqlRaise("INSERT INTO " + table("kivu_header_arsip") + " (" + cols +
                                        ", `kode_arsip`) SELECT " + cols + ", ? FROM " + table("kivu_header") +
                                        " WHERE sandi_bpr = ? AND periode_data = ?",
                                    {kodeArsip, period.kodeLjk, ReportDateText(period.periodEnd)});
                    changes_ << ArchiveChange{{}, "kivu_header", "kivu_header_arsip", rowCount()};
                });
            } catch (const TransactionAborted&) {
                throw;
            } catch (const KivuError& e) {
                throw ActionStop("Proses Error, Silahkan diulangi, Mulai dari Save Point...!\r\n" + e.message() +
                                     "\r\n" + kNothingChanged,
                                 Outcome::Failed);
            }
            try {
                // A blank user id is bound as a null QVariant, which stores NULL in created_by and
                // not an empty text.
                const QVariant userId = IsBlank(SessionUserId) ? QVariant() : QVariant(SessionUserId.trimmed());
                if (replacing)
                    dm.ExecSqlRaise("UPDATE " + table("kivu_backup_log") +
                                        " SET last_updated = NOW() WHERE kode_arsip = ?",
                                    {kodeArsip});
                else
                    dm.ExecSqlRaise("INSERT INTO " + table("kivu_backup_log") +
                                        " (kode_arsip, tgl_awal, tgl_laporan, created_by, last_created) "
                                        "VALUES (?, ?, ?, ?, NOW())",
                                    {kodeArsip, period.periodStart, period.periodEnd, userId});
                WeeklyOrder::Record(WeeklyOrder::Step::UpdateStatus, period.periodEnd);
                changes_ << ArchiveChange{{}, kodeArsip, "kivu_backup_log", 1};
                WeekApproval::RecordOnArchive(period.periodEnd, kodeArsip);
            } catch (const TransactionAborted&) {
                throw;
            } catch (const DbError& e) {
                // 1062 is MySQL's duplicate key error. It can occur although replacing was false,
                // if another workstation logs the same code after the count above.
                const QString why =
                    e.nativeCode() == "1062" ? "Kode Arsip " + kodeArsip + " sudah tercatat." : e.message();
                throw ActionStop("Status Kirim Data Pelaporan tidak dapat dicatat...!\r\n" + why + "\r\n" +
                                     kNothingChanged,
                                 Outcome::Failed);
            }
        });

        // Archived and recorded: the restore point tables have served.
        QStringList points, left;
        for (const Form& f : forms)
            points << f.restorePoint;
        // Done after the commit because DROP TABLE commits implicitly in MySQL; inside the block
        // it would make a half finished archive permanent.
        dropTables(points, &left);
        if (!left.isEmpty()) {
            ShowMsg(2, ArchivedMessage() + "\r\nTetapi tabel Restore Point berikut tidak dapat dihapus:\r\n" +
                           left.join("\r\n"));
            // The archive is already committed, so leftover tables lower the outcome to a warning
            // and the changes are still reported.
            return Outcome::Warned;
        }
        ShowMsg(1, ArchivedMessage());
        return Outcome::Complete;
    });
}

// The part both restores share: empties the report tables, fills them from the source and moves
// the period, all in one transaction. The archive tables hold many codes and need the condition
// with its value; a restore point table holds a single code and is read whole.
void ArchivePoints::refill(const QString& action, const QList<Form>& forms, const ArchiveChoice& archive,
                           const std::function<QString(const Form&)>& sourceTable, const QString& condition,
                           const QVariantList& values) {
    if (observer_)
        observer_->FormsBegin(int(forms.size()));
    TransactionGuard::Run([&] {
        QHash<QString, qlonglong> before;
        copyEachForm(
            action, forms, sourceTable, [](const Form& f) { return f.reg.namaTable; },
            [&](const Form& f) {
                Tdm_bpr1& dm = dm_bpr1();
                const QString cols = columnList(f.columns);
                // Counted before the DELETE for the change history. A retry simply counts again,
                // after the failed attempt has been rolled back.
                before[f.reg.kodeForm] = ChangeHistory::CountRows(f.reg.namaTable);
                // DELETE can be rolled back, whereas TRUNCATE would commit implicitly in MySQL.
                dm.ExecSqlRaise("DELETE FROM " + table(f.reg.namaTable));
                dm.ExecSqlRaise("INSERT INTO " + table(f.reg.namaTable) + " (" + cols + ") SELECT " + cols + " FROM " +
                                    table(sourceTable(f)) + condition,
                                values);
            });
        writePeriodStart(archive.periodStart);
        // Recorded once the period has moved: the rows now belong to the restored week.
        for (const Form& f : forms)
            ChangeHistory::RecordRunAction(f.reg.kodeForm, action, before.value(f.reg.kodeForm),
                                           ChangeHistory::CountRows(f.reg.namaTable));
    });
}

// Must be called inside a transaction: giving up on the third form throws, and only the caller's
// rollback undoes the first two. The statements have to end with the INSERT, because the row count
// is taken right after them.
void ArchivePoints::copyEachForm(const QString& action, const QList<Form>& forms,
                                 const std::function<QString(const Form&)>& source,
                                 const std::function<QString(const Form&)>& target,
                                 const std::function<void(const Form&)>& statements) {
    for (const Form& f : forms) {
        QString reason;
        int rows = 0;
        const bool done = runForm(
            f, true,
            [&] {
                statements(f);
                return rowCount();
            },
            rows, reason);
        if (!done)
            throw ActionStop("Proses " + action + " dibatalkan...!\r\n" + reason + "\r\n" + kNothingChanged,
                             Outcome::Abandoned);
        changes_ << ArchiveChange{f.reg.kodeForm, source(f), target(f), rows};
    }
}

// An empty column list means that the table does not exist. That case is kept apart from wrong
// columns because the callers word it differently.
void ArchivePoints::checkRestorePoint(const Form& f, QStringList& missing, QStringList& problems) {
    const QStringList point = dm_bpr1().TableColumns(f.restorePoint);
    if (point.isEmpty())
        missing << f.restorePoint;
    else if (!sameColumns(point, f.columns))
        problems << f.restorePoint + ": kolom tidak sama dengan " + f.reg.namaTable;
}

// A missing archive table lands here as well, since an empty list can never equal one that ends in
// kode_arsip.
void ArchivePoints::checkArchiveTable(const Form& f, QStringList& problems) {
    if (!sameColumns(dm_bpr1().TableColumns(f.archive), f.columns + QStringList{"kode_arsip"}))
        problems << f.archive + ": tidak ada, atau kolomnya bukan kolom " + f.reg.namaTable + " + kode_arsip";
}

namespace {
// The code is used to build table names and conditions, and the start date becomes the stored
// period, so an incomplete choice is refused before any table is read.
void checkArchive(const ArchiveChoice& archive) {
    if (IsBlank(archive.kodeArsip) || !archive.periodStart.isValid() || !archive.periodEnd.isValid())
        throw ActionStop("Arsip yang dipilih tidak lengkap (kode arsip, tanggal awal, tanggal laporan)...!",
                         ArchivePoints::Outcome::Refused);
}
} // namespace

// Works in two stages: the report tables are refilled and committed, then the restore points of
// that date are rebuilt from the same archive rows. A failure in the second stage cannot undo the
// first and ends as Warned.
ArchivePoints::Outcome ArchivePoints::RestoreData(const ArchiveChoice& archive) {
    return perform("Restore Data", [&] {
        checkArchive(archive);
        const QList<Form> forms = readForms(archive.kodeArsip);
        QStringList problems;
        for (const Form& f : forms)
            checkArchiveTable(f, problems);
        refuseIf(problems, "Tabel arsip tidak dapat diproses...!");

        refill("Restore Data", forms, archive, [](const Form& f) { return f.archive; }, " WHERE kode_arsip = ?",
               {archive.kodeArsip});
        // Called after the commit, so a listener that reads the period from the database finds the
        // restored one.
        if (onPeriodChanged_)
            onPeriodChanged_();

        // The report tables are restored and committed; the restore points of that date follow them.
        QString reason;
        const Outcome built = buildRestorePoints(
            forms, [](const Form& f) { return f.archive; },
            [&](const Form& f, const QString& tmp) {
                const QString cols = columnList(f.columns);
                // The archive table has kode_arsip in addition to the form's columns, so they are
                // listed by name; SELECT * would bring one column too many.
                dm_bpr1().ExecSqlRaise("INSERT INTO " + table(tmp) + " (" + cols + ") SELECT " + cols + " FROM " +
                                           table(f.archive) + " WHERE kode_arsip = ?",
                                       {archive.kodeArsip});
                return rowCount();
            },
            reason);
        if (built != Outcome::Complete) {
            ShowMsg(2, RestoredMessage() + "\r\nTetapi Restore Point tanggal " + DateTextId(archive.periodEnd) +
                           " tidak dapat dibuat ulang:\r\n" + reason);
            return Outcome::Warned;
        }
        ShowMsg(1, RestoredMessage());
        return Outcome::Complete;
    });
}

// Refills the report tables from the restore points of the chosen code. Those tables are only
// read, so the same restore can be repeated until Update Status removes them.
ArchivePoints::Outcome ArchivePoints::RestorePoint(const ArchiveChoice& archive) {
    return perform("Restore Point", [&] {
        checkArchive(archive);
        const QList<Form> forms = readForms(archive.kodeArsip);
        QStringList missing, problems;
        for (const Form& f : forms)
            checkRestorePoint(f, missing, problems);
        refuseIf(missing, "Table Restore Point tidak ditemukan...!");
        refuseIf(problems, "Table Restore Point tidak dapat diproses...!");

        refill("Restore Point", forms, archive, [](const Form& f) { return f.restorePoint; }, {}, {});
        if (onPeriodChanged_)
            onPeriodChanged_();
        ShowMsg(1, RestoredMessage());
        return Outcome::Complete;
    });
}

} // namespace kivu
