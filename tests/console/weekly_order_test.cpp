#include "ConsoleFixtures.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "console/logic/WeeklyOrder.h"

#include <gtest/gtest.h>

using namespace kivu;

namespace {

using Step = WeeklyOrder::Step;
const QDate kPerTgl(2026, 12, 11);

// The steps that may run in a state, in the order Export, Import, Save Point, Update Status, Ganti Periode.
QString allowed(const WeeklyOrder::State& s) {
    QString marks;
    for (Step step : {Step::Export, Step::Import, Step::SavePoint, Step::UpdateStatus, Step::ChangePeriod})
        marks += WeeklyOrder::Refusal(s, step, kPerTgl).isEmpty() ? 'y' : '-';
    return marks;
}

} // namespace

// The transitions of the week, without a window or a database: what each completed step opens and closes.
TEST(WeeklyOrderRule, Transitions) {
    struct Case {
        QList<Step> done;
        const char* expected; // Export, Import, Save Point, Update Status, Ganti Periode
    };
    const QList<Case> cases{
        {{}, "yy---"},
        {{Step::Export}, "yyy--"},
        {{Step::Import}, "yyy--"},
        {{Step::Export, Step::SavePoint}, "yy-y-"},
        {{Step::Import, Step::SavePoint}, "yy-y-"},
        // a later export makes the restore points stale: Save Point again, then Update Status
        {{Step::Export, Step::SavePoint, Step::Export}, "yyy--"},
        {{Step::Export, Step::SavePoint, Step::UpdateStatus}, "-y--y"},
        // a sent week imported and saved again is not archived a second time
        {{Step::Export, Step::SavePoint, Step::UpdateStatus, Step::Import}, "-yy-y"},
        {{Step::Export, Step::SavePoint, Step::UpdateStatus, Step::Import, Step::SavePoint}, "-y--y"},
    };
    for (const Case& c : cases) {
        WeeklyOrder::State s;
        QStringList names;
        for (Step step : c.done) {
            EXPECT_TRUE(WeeklyOrder::Refusal(s, step, kPerTgl).isEmpty()) << names.join(',').toStdString();
            s = WeeklyOrder::After(s, step);
            names << QString::number(int(step));
        }
        EXPECT_EQ(allowed(s), c.expected) << names.join(',').toStdString();
    }
}

TEST(WeeklyOrderRule, RefusalsSayWhatIsMissing) {
    const WeeklyOrder::State fresh;
    const WeeklyOrder::State exported = WeeklyOrder::After(fresh, Step::Export);
    const WeeklyOrder::State saved = WeeklyOrder::After(exported, Step::SavePoint);
    const WeeklyOrder::State sent = WeeklyOrder::After(saved, Step::UpdateStatus);
    EXPECT_EQ(WeeklyOrder::Refusal(fresh, Step::SavePoint, kPerTgl),
              "Maaf, Anda belum melakukan Export All Periode=11 Desember 2026...!\r\nSave Point mengarsipkan data "
              "hasil export.");
    EXPECT_EQ(WeeklyOrder::Refusal(fresh, Step::UpdateStatus, kPerTgl),
              "Maaf, Anda belum melakukan Export All dan Save Point Periode=11 Desember 2026...!");
    EXPECT_EQ(WeeklyOrder::Refusal(exported, Step::UpdateStatus, kPerTgl),
              "Maaf, Anda belum melakukan Save Point setelah Export All terakhir Periode=11 Desember 2026...!");
    EXPECT_EQ(WeeklyOrder::Refusal(saved, Step::ChangePeriod, kPerTgl),
              "Maaf, Anda belum melakukan Update Status Kirim Data Pelaporan Periode=11 Desember 2026...!");
    EXPECT_EQ(WeeklyOrder::Refusal(sent, Step::Export, kPerTgl),
              "Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026 sudah ada...! (Kode Arsip : 11122026)");
    EXPECT_EQ(WeeklyOrder::Refusal(sent, Step::UpdateStatus, kPerTgl),
              WeeklyOrder::Refusal(sent, Step::Export, kPerTgl));
}

class WeeklyOrderStored : public DbSuite {
protected:
    void SetUp() override { ClearReportTables(); }
};

// The state is read back from what is stored for the date, whoever recorded it; other dates do not count, and the
// sent status is the archive log's.
TEST_F(WeeklyOrderStored, ReadsTheStoredStepsOfTheDate) {
    EXPECT_EQ(WeeklyOrder::Read(kPerTgl), WeeklyOrder::State{});
    WeeklyOrder::Record(Step::Export, kPerTgl.addDays(-7));
    WeeklyOrder::Record(Step::SavePoint, kPerTgl.addDays(-7));
    WeeklyOrder::Record(Step::Export, kPerTgl);
    EXPECT_EQ(WeeklyOrder::Read(kPerTgl), (WeeklyOrder::State{true, false, false}));
    WeeklyOrder::Record(Step::SavePoint, kPerTgl);
    EXPECT_EQ(WeeklyOrder::Read(kPerTgl), (WeeklyOrder::State{false, true, false}));
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES ('11122026','2026-12-05',"
         "'2026-12-11')");
    EXPECT_TRUE(WeeklyOrder::Read(kPerTgl).archived);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(proses ORDER BY id) FROM kivu_proses_log WHERE tgl_laporan = '2026-12-11'"),
              "EXPORT,SAVE");

    ScriptedPrompter prompter;
    EXPECT_FALSE(WeeklyOrder::Check(Step::Export, kPerTgl));
    EXPECT_EQ(prompter.texts(), QStringList{WeeklyOrder::Refusal(WeeklyOrder::Read(kPerTgl), Step::Export, kPerTgl)});
    EXPECT_TRUE(WeeklyOrder::Check(Step::ChangePeriod, kPerTgl));
}
