#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kivu;

// The installed scripts that add the application's tables to a bank's schema: run on a schema that already holds
// those tables with rows (a second run, or a bank that had some of them), they keep every row and add the missing.
class BankScripts : public DbSuite {};

TEST_F(BankScripts, ASecondRunKeepsEveryRow) {
    const QDir dir(KIVU_BINARY_DIR "/packaging/bank");
    const QStringList scripts = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
    ASSERT_EQ(scripts.size(), 3) << dir.path().toStdString();
    exec("INSERT INTO kivu_cr006 (no_rekening, no_cif) VALUES ('BANK-1', 'C0001')");
    exec("REPLACE INTO parameter (id, `value`) VALUES ('KIVU_UJI_BANK', 'tetap')");
    exec("DELETE FROM kivu_ref_kualitas WHERE sandi = '1'");
    exec("DROP TABLE kivu_op003_arsip");
    const QString references = scalar("SELECT COUNT(*) FROM kivu_ref_sandi_bank");

    for (const QString& name : scripts) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString error;
        EXPECT_TRUE(TestServer::runScript(databaseName(), f.readAll(), &error))
            << name.toStdString() << ": " << error.toStdString();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_cr006 WHERE no_rekening = 'BANK-1'"), "1");
    EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'KIVU_UJI_BANK'"), "tetap");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_ref_sandi_bank"), references);
    // A code the bank removed stays removed: its code lists are its own.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_ref_kualitas WHERE sandi = '1'"), "0");
    // A missing table is there again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'kivu_op003_arsip'"),
              "1");
    exec("DELETE FROM kivu_cr006 WHERE no_rekening = 'BANK-1'");
    exec("DELETE FROM parameter WHERE id = 'KIVU_UJI_BANK'");
}

// On a schema that holds only the bank's core tables, the scripts create every code list empty: the demo bank's
// offices and codes would otherwise stand as the bank's own. The form registry is filled.
TEST_F(BankScripts, OnABanksCoreSchemaTheCodeListsStartEmpty) {
    const QString schema = databaseName() + "_bank";
    TestServer::dropDatabase(schema);
    ASSERT_TRUE(TestServer::runQuery("CREATE DATABASE `" + schema + "`", nullptr));
    QFile core(KIVU_SOURCE_DIR "/database/schema/01_core_tables.sql");
    ASSERT_TRUE(core.open(QIODevice::ReadOnly));
    QString error;
    ASSERT_TRUE(TestServer::runScript(schema, core.readAll(), &error)) << error.toStdString();
    const QDir dir(KIVU_BINARY_DIR "/packaging/bank");
    for (const QString& name : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(TestServer::runScript(schema, f.readAll(), &error)) << name.toStdString() << error.toStdString();
    }
    QStringList counts;
    ASSERT_TRUE(TestServer::runQuery("SELECT table_name, table_rows FROM information_schema.tables WHERE "
                                     "table_schema = '" +
                                         schema + "' AND table_name LIKE 'kivu\\_ref\\_%'",
                                     &counts, &error))
        << error.toStdString();
    QStringList lists;
    for (const QString& row : counts)
        lists << row.section('\t', 0, 0);
    lists.sort();
    EXPECT_EQ(lists.size(), 17) << lists.join(' ').toStdString();
    for (const QString& list : lists) {
        QStringList rows;
        ASSERT_TRUE(TestServer::runQuery("SELECT COUNT(*) FROM `" + schema + "`.`" + list + "`", &rows, &error));
        EXPECT_EQ(rows.value(0), list == "kivu_ref_kode_form" ? "11" : "0") << list.toStdString();
    }
    TestServer::dropDatabase(schema);
}
