/*
 * Puts the database and the session globals into a known state before each login test, and gives
 * the tests short helpers to read back what a login wrote. The set-up deletes the rows an earlier
 * test may have left and inserts its own, since nothing here is rolled back afterwards. The
 * helpers query directly, so they show what is really stored.
 */
#pragma once

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestWindows.h"

#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace kivu {

// Two users of their own (an administrator and a clerk) in branch T01, whose last daily closing is
// 4 December 2026, so the login's working date is 5 December 2026.
class LoginSuite : public DbSuite {
protected:
    static constexpr const char* kAdmin = "ujiadmin";
    static constexpr const char* kClerk = "ujikasir";
    static constexpr const char* kPassword = "Rahasia1";

    void SetUp() override {
        QCoreApplication::setApplicationName("KIVU :: Aplikasi KIVU");
        // The connection outlives a single test, so it is opened only when none is there; the
        // database and session values are set again each time.
        if (!dm_bpr1().IsConnected()) {
            SessionProfileIndex = 0;
            dm_bpr1().Connect();
        }
        dm_bpr1().SetDatabase(databaseName());
        SessionDatabase = databaseName();
        SessionUser = kAdmin;
        SessionBranchCode = "T01";
        exec("DELETE FROM `user` WHERE `user` IN ('ujiadmin', 'ujikasir')");
        // The hashed text must stay equal to kPassword, or the tests' logins fail.
        exec("INSERT INTO `user` (`user`, `password`, nama, `level`, kd_cabang, tgl_expired, user_code) VALUES "
             "('ujiadmin', MD5('Rahasia1'), 'Admin Uji', 1, 'T01', '2030-12-31', 3),"
             "('ujikasir', MD5('Rahasia1'), 'Kasir Uji', 2, 'T01', '2030-12-31', 2)");
        exec("DELETE FROM app_kode_kantor WHERE kode_kantor = 'T01'");
        exec("INSERT INTO app_kode_kantor (kode_kantor, kode_cabang, sandi_cabang, nama_kantor) "
             "VALUES ('T01', 'T01', '901', 'Kantor Uji')");
        exec("DELETE FROM daftar_dblock");
        exec("DELETE FROM user_log");
        exec("DELETE FROM user_password WHERE `user` IN ('ujiadmin', 'ujikasir')");
        exec("DELETE FROM parameter WHERE id LIKE 'LOCK_SYSTEM%' OR id LIKE '%VERSION_KIVU' OR id = 'MAX_LIMIT_PC' "
             "OR id LIKE 'SYS_%'");
        // The branch code is part of the parameter name, so this sets the closing date of T01
        // alone.
        setParameter("SYS_TANGGAL_TUTUP_TRANSAKSIT01", "04/12/2026");
        setParameter("SYS_TANGGAL_TUTUP_TRANSAKSI_BULANANT01", "30/11/2026");
        if (scalar("SELECT COUNT(*) FROM setup") == "0")
            exec("INSERT INTO setup (id, nama, telp, fax) VALUES (1, 'BPR Uji Coba', '021-555', '021-556')");
    }

    // Returns void because ASSERT_TRUE needs it; a failure leaves this helper, not the calling
    // test.
    static void setParameter(const QString& id, const QString& value) {
        QSqlQuery q(dm_bpr1().Connection());
        q.prepare("REPLACE INTO parameter (id, `value`) VALUES (?, ?)");
        q.addBindValue(id);
        q.addBindValue(value);
        ASSERT_TRUE(q.exec());
    }
    static QString parameter(const QString& id) {
        return scalar("SELECT COALESCE(MAX(`value`), '<none>') FROM parameter WHERE id = '" + id + "'");
    }
    static int registrations() { return scalar("SELECT COUNT(*) FROM daftar_dblock").toInt(); }
    static QStringList logLines(const QString& menu) {
        QStringList lines;
        QSqlQuery q(dm_bpr1().Connection());
        q.exec("SELECT ket FROM user_log WHERE kd_menu = '" + menu + "'");
        while (q.next())
            lines << q.value(0).toString();
        return lines;
    }
};

} // namespace kivu
