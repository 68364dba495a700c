#include "ScriptedPrompter.h"
#include "ServerTools.h"
#include "TestDatabase.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kivu;

namespace {

QString driverLog() {
    QFile f(Tdm_bpr1::DriverLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

class GuardTest : public DbSuite {
protected:
    void SetUp() override {
        exec("DELETE FROM kivu_lq003");
        exec("DELETE FROM vant_logbin");
        QFile::remove(Tdm_bpr1::DriverLogPath());
        QFile::remove(Tdm_bpr1::ConnectionLogPath());
    }
    static void insert(const QString& cif) {
        dm_bpr1().ExecSqlRaise("INSERT INTO " + Tdm_bpr1::Table("kivu_lq003") + " (no_cif) VALUES (?)", {cif});
    }
    static QString cifs() {
        return scalar("SELECT COALESCE(GROUP_CONCAT(no_cif ORDER BY no_cif), '') FROM kivu_lq003");
    }
};

struct Stop {};

} // namespace

TEST_F(GuardTest, CommitsWhenTheBlockReturns) {
    TransactionGuard::Run([] {
        insert("A");
        insert("B");
    });
    EXPECT_EQ(cifs(), "A,B");
    EXPECT_FALSE(dm_bpr1().InGuardedBlock());
}

// A rollback would erase a failure logged inside the block: it reaches vant_logbin and Zotra.err afterwards.
TEST_F(GuardTest, RollsBackAndLogsTheFailuresAfterwards) {
    ScriptedPrompter prompter;
    EXPECT_THROW(TransactionGuard::Run([] {
                     insert("A");
                     EXPECT_THROW(dm_bpr1().ExecSql("INSERT INTO " + Tdm_bpr1::Table("kivu_lq003") +
                                                    " (no_cif, jenis_dpk) VALUES ('B', 'terlalu panjang')"),
                                  DbError);
                     EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin"), "0") << "kept until the block ends";
                     throw KivuError("berhenti");
                 }),
                 KivuError);
    EXPECT_EQ(cifs(), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin"), "1");
    EXPECT_TRUE(scalar("SELECT source_bin FROM vant_logbin").contains("terlalu panjang"));
    EXPECT_TRUE(driverLog().contains("Rollback: berhenti")) << driverLog().toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Without an error the kept failure is written after the commit.
    TransactionGuard::Run([] {
        insert("C");
        dm_bpr1().LogFailure("baris 7", "bukan angka", false);
    });
    EXPECT_EQ(cifs(), "C");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin = 'baris 7' AND error_msg = 'bukan angka'"),
              "1");
    EXPECT_TRUE(driverLog().contains("bukan angka"));
}

// ExecSql's quiet false is no way past a failure inside a block: a caller that ignores it has the whole block
// rolled back, statements before and after the failure alike; the failure is still logged once, after the block.
TEST_F(GuardTest, FailedExecSqlRollsTheWholeBlockBack) {
    const QString tooLong =
        "INSERT INTO " + Tdm_bpr1::Table("kivu_lq003") + " (no_cif, jenis_dpk) VALUES ('B', 'terlalu panjang')";
    bool afterRan = false;
    EXPECT_THROW(TransactionGuard::Run([&] {
                     insert("A");
                     dm_bpr1().ExecSql(tooLong); // the result ignored, as most callers do
                     insert("C");
                     afterRan = true;
                 }),
                 DbError);
    EXPECT_FALSE(afterRan);
    EXPECT_EQ(cifs(), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin LIKE '%terlalu panjang%'"), "1");
    EXPECT_FALSE(dm_bpr1().LastExecError().isEmpty());

    // In a nested block the failure undoes that part only, and the outer block decides to go on.
    TransactionGuard::Run([&] {
        insert("A");
        EXPECT_THROW(TransactionGuard::Run([&] {
                         insert("B");
                         dm_bpr1().ExecSql(tooLong);
                     }),
                     DbError);
        insert("C");
    });
    EXPECT_EQ(cifs(), "A,C");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin LIKE '%terlalu panjang%'"), "2");

    // Outside a block ExecSql stays the tolerant path.
    EXPECT_FALSE(dm_bpr1().ExecSql(tooLong));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin LIKE '%terlalu panjang%'"), "3");
}

// A nested block is a savepoint: its failure undoes only its own statements.
TEST_F(GuardTest, NestedBlockRollsBackToItsSavepoint) {
    TransactionGuard::Run([] {
        insert("A");
        EXPECT_THROW(TransactionGuard::Run([] {
                         insert("B");
                         throw Stop{};
                     }),
                     Stop);
        TransactionGuard::Run([] { insert("C"); });
    });
    EXPECT_EQ(cifs(), "A,C");
}

// Statements that commit at once never run inside a block; the block rolls back instead.
TEST_F(GuardTest, RefusesImplicitCommits) {
    for (const char* ddl :
         {"CREATE TABLE kivu_guard_x (a INT)", "  drop table if exists kivu_lq003_x", "TRUNCATE TABLE kivu_lq003",
          "ALTER TABLE kivu_lq003 ADD COLUMN x INT", "RENAME TABLE kivu_lq003 TO kivu_lq003_x"}) {
        EXPECT_THROW(TransactionGuard::Run([&] {
                         insert("A");
                         dm_bpr1().ExecSqlRaise(ddl);
                     }),
                     KivuError)
            << ddl;
        EXPECT_EQ(cifs(), "") << ddl;
    }
    EXPECT_FALSE(dm_bpr1().TableExists("kivu_guard_x"));
    EXPECT_TRUE(dm_bpr1().TableExists("kivu_lq003"));
}

// A lost connection ends the block: every later statement is refused, nothing runs in autocommit.
TEST_F(GuardTest, LostConnectionAbortsTheWholeBlock) {
    ScriptedPrompter prompter;
    bool laterRefused = false;
    EXPECT_THROW(TransactionGuard::Run([&] {
                     insert("A");
                     KillDataModuleConnection();
                     try {
                         insert("B");
                     } catch (const DbError&) {
                         // A careless caller goes on.
                     }
                     try {
                         insert("C");
                     } catch (const TransactionAborted&) {
                         laterRefused = true;
                         throw;
                     }
                 }),
                 TransactionAborted);
    EXPECT_TRUE(laterRefused);
    EXPECT_EQ(cifs(), "");
    EXPECT_TRUE(dm_bpr1().IsConnected());
    // The connection works again for the next action.
    TransactionGuard::Run([] { insert("D"); });
    EXPECT_EQ(cifs(), "D");
    QFile lost(Tdm_bpr1::ConnectionLogPath());
    EXPECT_TRUE(lost.exists());
}

// The same loss inside a nested block reaches the outer block as an abort, not as a part to retry.
TEST_F(GuardTest, LostConnectionInsideASavepointAbortsTheOuterBlock) {
    EXPECT_THROW(TransactionGuard::Run([] {
                     insert("A");
                     try {
                         TransactionGuard::Run([] {
                             KillDataModuleConnection();
                             insert("B");
                         });
                     } catch (const TransactionAborted&) {
                         throw;
                     } catch (const DbError&) {
                         ADD_FAILURE() << "an ordinary error would invite a retry";
                     }
                 }),
                 TransactionAborted);
    EXPECT_EQ(cifs(), "");
}

// Equality, not LIKE: "_" is no wildcard, case matters.
TEST_F(GuardTest, TableExistsByExactName) {
    const QList<QPair<QString, bool>> cases{
        {"kivu_cr006", true}, {"kivu_cr00_", false}, {"kivu%", false}, {"KIVU_CR006", false}, {"kivu_cr006 ", false}};
    for (const auto& [name, exists] : cases)
        EXPECT_EQ(dm_bpr1().TableExists(name), exists) << name.toStdString();
    EXPECT_EQ(dm_bpr1().TableColumns("kivu_lq003"),
              (QStringList{"flag_detail", "no_cif", "nama_nasabah", "no_identitas", "jenis_dpk", "nominal"}));
    EXPECT_TRUE(dm_bpr1().TableColumns("kivu_lq00_").isEmpty());
}
