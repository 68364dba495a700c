#pragma once

#include <QDate>
#include <QString>

namespace kivu {

// The order of the week: Export All (or an Import All that loaded every form), then Save Point, then Update
// Status, then Ganti Periode. Worked out from what is stored for the report date (the completed steps in
// kivu_proses_log, the sent status in kivu_backup_log), so the console's buttons and every kivu-cli action follow
// the same rule, whichever window or workstation ran the earlier steps.
class WeeklyOrder {
public:
    enum class Step { Export, Import, SavePoint, UpdateStatus, ChangePeriod };

    struct State {
        bool prepared = false; // exported (or wholly imported) since the last Save Point
        bool saved = false;    // a Save Point after the last export, not yet archived
        bool archived = false; // Update Status recorded the date as sent
        bool operator==(const State&) const = default;
    };

    // Why `step` may not run now; empty when it may. Export All's conditions live here and nowhere else.
    static QString Refusal(const State& state, Step step, const QDate& periodEnd);
    // The state once `step` has completed.
    static State After(State state, Step step);

    // The stored state of the report date. Raises DbError.
    static State Read(const QDate& periodEnd);
    // Records a completed step of the report date (inside the caller's transaction when there is one). Raises.
    static void Record(Step step, const QDate& periodEnd);
    // Reads the state and shows the refusal (a warning); true when `step` may run. Raises DbError.
    static bool Check(Step step, const QDate& periodEnd);
};

} // namespace kivu
