/*
 * Works out how far a report week has come by replaying its recorded steps, and judges the next
 * step against that. Read passes each stored step through After and then takes the archived flag
 * from the archive log; Refusal turns a state and a step into a message, and Check joins the two
 * for the user. Record appends a completed step, which the next Read picks up. Refusal and After
 * touch no database and work on any state given to them.
 */
#include "console/logic/WeeklyOrder.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "submission/SubmissionFormat.h"

#include <QSqlQuery>

namespace kivu {

namespace {

// Record stores these names and Read matches them again, so renaming one makes the rows already
// stored under it count for nothing. ChangePeriod has no name because it leaves the state
// unchanged.
const char* stepName(WeeklyOrder::Step step) {
    switch (step) {
    case WeeklyOrder::Step::Export:
        return "EXPORT";
    case WeeklyOrder::Step::Import:
        return "IMPORT";
    case WeeklyOrder::Step::SavePoint:
        return "SAVE";
    case WeeklyOrder::Step::UpdateStatus:
        return "STATUS";
    case WeeklyOrder::Step::ChangePeriod:
        break;
    }
    return "";
}

QString sentMessage(const QDate& periodEnd) {
    return "Maaf, Status Kirim Data Pelaporan Tgl Laporan=" + DateTextId(periodEnd) +
           " sudah ada...! (Kode Arsip : " + ArchiveCode(periodEnd) + ")";
}

} // namespace

QString WeeklyOrder::Refusal(const State& state, Step step, const QDate& periodEnd) {
    const QString date = DateTextId(periodEnd);
    switch (step) {
    case Step::Export:
        return state.archived ? sentMessage(periodEnd) : QString();
    case Step::Import:
        return {};
    case Step::SavePoint:
        // Tested before saved and archived: an import is allowed even for an archived week, and it
        // opens Save Point again.
        if (state.prepared)
            return {};
        if (state.saved)
            return "Maaf, Save Point Periode=" + date +
                   " sudah dijalankan...!\r\nJalankan Export All lagi bila data laporan berubah.";
        if (state.archived)
            return sentMessage(periodEnd);
        return "Maaf, Anda belum melakukan Export All Periode=" + date +
               "...!\r\nSave Point mengarsipkan data hasil "
               "export.";
    case Step::UpdateStatus:
        // Tested before saved, so a week that was imported and saved again after archiving is
        // still not archived a second time.
        if (state.archived)
            return sentMessage(periodEnd);
        if (state.saved)
            return {};
        if (state.prepared)
            return "Maaf, Anda belum melakukan Save Point setelah Export All terakhir Periode=" + date + "...!";
        return "Maaf, Anda belum melakukan Export All dan Save Point Periode=" + date + "...!";
    case Step::ChangePeriod:
        return state.archived
                   ? QString()
                   : "Maaf, Anda belum melakukan Update Status Kirim Data Pelaporan Periode=" + date + "...!";
    }
    return {};
}

// A new export or import clears saved, because the last Save Point then holds older data. EXPORT,
// SAVE, EXPORT therefore ends with prepared true and saved false, and Update Status is refused
// until the next Save Point.
WeeklyOrder::State WeeklyOrder::After(State state, Step step) {
    switch (step) {
    case Step::Export:
    case Step::Import:
        state.prepared = true;
        state.saved = false;
        break;
    case Step::SavePoint:
        state.prepared = false;
        state.saved = true;
        break;
    case Step::UpdateStatus:
        state.saved = false;
        state.archived = true;
        break;
    case Step::ChangePeriod:
        break;
    }
    return state;
}

// The steps must be replayed in the order of their ids, since each one can undo what an earlier
// one set. A name that matches no known step is skipped.
WeeklyOrder::State WeeklyOrder::Read(const QDate& periodEnd) {
    Tdm_bpr1& dm = dm_bpr1();
    State state;
    QSqlQuery steps = dm.Query(
        "SELECT proses FROM " + Tdm_bpr1::Table("kivu_proses_log") + " WHERE tgl_laporan = ? ORDER BY id", {periodEnd});
    const QList<Step> known{Step::Export, Step::Import, Step::SavePoint, Step::UpdateStatus};
    while (steps.next()) {
        const QString name = steps.value(0).toString().trimmed();
        for (Step s : known)
            if (name == stepName(s))
                state = After(state, s);
    }
    // The sent status is the archive log's: Export All and Ganti Periode have always read it there. A week archived
    // without its step recorded here (before this record was kept, or by hand) was archived after all of them.
    const bool recorded = state.archived;
    // Overrules the replayed flag both ways. If STATUS was recorded but the log has no row for the
    // week, archived becomes false, and as STATUS also cleared saved, the week starts again with
    // an export.
    state.archived = dm.QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("kivu_backup_log") +
                                        " WHERE kode_arsip = ? OR tgl_laporan = ?",
                                    {ArchiveCode(periodEnd), periodEnd}) != "0";
    if (state.archived && !recorded)
        state.prepared = state.saved = false;
    return state;
}

// Does not check the order itself; callers ask Check or Refusal first. A blank user id is stored
// as NULL.
void WeeklyOrder::Record(Step step, const QDate& periodEnd) {
    const QVariant userId = IsBlank(SessionUserId) ? QVariant() : QVariant(SessionUserId.trimmed());
    dm_bpr1().ExecSqlRaise("INSERT INTO " + Tdm_bpr1::Table("kivu_proses_log") +
                               " (tgl_laporan, proses, created_by, last_created) VALUES (?, ?, ?, NOW())",
                           {periodEnd, QString(stepName(step)), userId});
}

bool WeeklyOrder::Check(Step step, const QDate& periodEnd) {
    const QString refusal = Refusal(Read(periodEnd), step, periodEnd);
    if (refusal.isEmpty())
        return true;
    ShowMsg(2, refusal);
    return false;
}

} // namespace kivu
