/*
 * Makes a known history with one fill and one added row, then reads it back through kivu-cli
 * history as text and as JSON, with and without filters. The fill has to come before the added
 * row, because the newest entries are printed first and the expected positions depend on that.
 * Wrong arguments are tried separately.
 */
#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/ReportTable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace kivu;

// kivu-cli history: the rows the Riwayat window shows, newest first, as text or JSON lines.
namespace {

class HistoryCommand : public DbSuite {
protected:
    // The history is emptied along with the report tables, since the tests count its lines exactly
    // and rows from an earlier run would shift them.
    void SetUp() override {
        for (const QString& t : ReportTables())
            exec("DELETE FROM " + t);
        exec("DELETE FROM kivu_riwayat");
    }
    static CliRun history(const QStringList& args) { return RunKivuCli(QStringList{"history"} + args + AdminLogin()); }
};

TEST_F(HistoryCommand, PrintsTheRowsHistoryNewestFirst) {
    const CliRun fill = RunKivuCli(QStringList{"fill", "--form", "LQ003-A", "--yes"} + AdminLogin());
    ASSERT_EQ(fill.exitCode, 0) << fill.err.toStdString();
    // 0800 is the kode_form of LQ003-A, the form just filled; the pointer is checked because it is
    // dereferenced next.
    const FormDescriptor* d = DescriptorOf("0800");
    ASSERT_NE(d, nullptr);
    QString reason;
    ASSERT_TRUE(ReportTable(*d).Upsert({"D", "T9", "NAMA SEMBILAN", "ID9", "1", 1250000.5}, &reason))
        << reason.toStdString();
    // Counted after T9 was added, so the fill itself brought one row less. With 5 rows here, the
    // fill's line has to end in 4.
    const QString rows = scalar("SELECT COUNT(*) FROM kivu_lq003");

    const CliRun text = history({"--form", "LQ003-A", "--key", "T9"});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << text.out.toStdString(); // six columns of the Tambah, then the fill
    // The first field is skipped and the third is compared with itself, so neither value is fixed
    // here. The last of the six columns comes first, and 1250000.5 is shown with separators and
    // two decimals.
    EXPECT_EQ(lines[0].split('\t').mid(1),
              QStringList({"admin", lines[0].split('\t')[2], "Tambah", "T9", "nominal", "", "1,250,000.50", "", ""}));
    // The fill's line has no key, yet --key T9 still lists it.
    EXPECT_EQ(lines[6].split('\t').mid(3),
              QStringList({"Fill", "", "", "", "", "0", QString::number(rows.toInt() - 1)}));

    // The form may be given by its kode_form too, and without --key the same seven entries appear.
    const CliRun json = history({"--form", "0800", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    lines = json.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["form"].toString(), "LQ003-A");
    EXPECT_EQ(first["kode_form"].toString(), "0800");
    EXPECT_EQ(first["aksi"].toString(), "Tambah");
    EXPECT_EQ(first["kunci"].toString(), "T9");
    EXPECT_EQ(first["kolom"].toString(), "nominal");
    // JSON tells a missing old value as null, where the text has an empty field, and gives the new
    // value unformatted.
    EXPECT_TRUE(first["nilai_lama"].isNull());
    EXPECT_EQ(first["nilai_baru"].toString(), "1250000.5");
    EXPECT_EQ(first["tgl_laporan"].toString(), "2026-12-11");

    // Since tomorrow nothing; another row's key shows only the fill.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(history({"--form", "LQ003-A", "--since", tomorrow}).out, "");
    EXPECT_EQ(history({"--form", "LQ003-A", "--key", "ZZ"}).out.count('\n'), 1);
}

TEST_F(HistoryCommand, UsageErrors) {
    struct Case {
        QStringList args;
        QString problem;
    };
    // The date 5/12/2026 is refused, while the ISO form used above is accepted. The specific
    // problem has to come first on standard error, ahead of the usage.
    for (const Case& c : QList<Case>{{{}, "sebutkan --form KODE"},
                                     {{"--form", "XX"}, "kode form tidak dikenal: XX"},
                                     {{"--form", "CR006-A", "--since", "5/12/2026"}, "tanggal --since tidak sah"}}) {
        const CliRun r = history(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.problem)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("pemakaian: kivu-cli history")) << r.err.toStdString();
    }
}

} // namespace
