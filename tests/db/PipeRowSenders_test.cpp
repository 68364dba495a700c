#include "ServerTools.h"
#include "TestDatabase.h"
#include "core/Session.h"
#include "db/LocalInfile.h"
#include "db/PipeRowSenders.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace kivu;

namespace {

constexpr int kColumns = 7; // kivu_op001: flag_detail, sandi_kantor, tanggal, saldo_awal, debet, kredit, saldo_akhir
const QString kPrefix = "INSERT uji\n-- uji.txt baris ";

QList<ColumnKind> op001Kinds() {
    const QSqlRecord r = dm_bpr1().Query("SELECT * FROM " + Tdm_bpr1::Table("kivu_op001") + " LIMIT 0").record();
    QList<ColumnKind> kinds;
    for (int i = 0; i < r.count(); ++i)
        kinds << ColumnKindOf(r.field(i).metaType());
    return kinds;
}

QString oneRowSql() {
    return "INSERT INTO " + Tdm_bpr1::Table("kivu_op001") + " VALUES " + "(" + QStringList(kColumns, "?").join(", ") +
           ")";
}

QString rowsSql(int rows) {
    return "INSERT INTO " + Tdm_bpr1::Table("kivu_op001") + " VALUES " +
           QStringList(rows, "(" + QStringList(kColumns, "?").join(", ") + ")").join(", ");
}

// The values of one checked row, as the senders take them.
QList<QByteArrayView> row(const QList<QByteArray>& fields) {
    QList<QByteArrayView> out;
    for (const QByteArray& f : fields)
        out << QByteArrayView(f);
    return out;
}

QList<QByteArray> op001(const QByteArray& kantor, const QByteArray& amount = "1") {
    return {"D", kantor, "2026-12-07", amount, amount, amount, amount};
}

QList<QByteArray> batchOf(const QList<QByteArray>& kantor) {
    QList<QByteArray> out;
    for (const QByteArray& k : kantor)
        out << op001(k);
    return out;
}

class PipeSenderTest : public DbSuite {
protected:
    void SetUp() override {
        exec("DELETE FROM kivu_op001");
        exec("DELETE FROM vant_logbin");
    }
    static QString kantors() {
        return scalar("SELECT COALESCE(GROUP_CONCAT(sandi_kantor ORDER BY sandi_kantor), '') FROM kivu_op001");
    }
    static QString logged() {
        return scalar("SELECT COALESCE(GROUP_CONCAT(CONCAT(source_bin, ' => ', error_msg) ORDER BY waktu, "
                      "source_bin SEPARATOR '\\n'), '') FROM vant_logbin");
    }
    QString write(const QByteArray& bytes) {
        const QString path = dir_.filePath("uji.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

} // namespace

// The checker keeps the lines that fit their columns, each with its line number and bound texts, closes a batch at
// its row count and before the row that would take it over the byte limit, and logs every refused line.
TEST_F(PipeSenderTest, LineCheckerKeepsGoodLinesAndLogsTheRest) {
    struct Case {
        const char* name;
        QByteArray file;
        int batchRows;
        qsizetype statementBytes;
        QStringList kept; // line number: values
        QList<int> batchEnds;
        QStringList refused; // what each log entry's statement text contains
    };
    const qsizetype roomy = 1 << 20;
    const QList<Case> cases{
        {"header only", "H|01020101|600123|A|20261211|0\r\n", 4, roomy, {}, {}, {}},
        {"blank lines skipped, dates and blanks made",
         "H\r\nD|001|20261207|1|2|3|4\r\n\r\n  \t\r\n D | 002 |12/9/2026||1e3| .5|+3 \r\n",
         4,
         roomy,
         {"2: D 001 2026-12-07 1 2 3 4", "5: D 002 2026-12-09 0 1e3 .5 +3"},
         {},
         {}},
        {"faults refused, the rest kept",
         "H\r\nD|001|20261207|1|2|3\r\nD|002|20261332|1|1|1|1\r\nD|003|20261207|12x|1|1|1\r\nD|004|20261207|1|1|1|"
         "1\r\n",
         4,
         roomy,
         {"5: D 004 2026-12-07 1 1 1 1"},
         {},
         {"baris 2: D|001|20261207|1|2|3 => jumlah kolom 6, tabel memiliki 7 kolom",
          "baris 3: D|002|20261332|1|1|1|1 => kolom 3 bukan tanggal: '20261332'",
          "baris 4: D|003|20261207|12x|1|1|1 => kolom 4 bukan angka: '12x'"}},
        {"a batch closes at its row count",
         "H\r\nD|001|20261207|1|1|1|1\r\nD|002|20261207|1|1|1|1\r\nD|003|20261207|1|1|1|1\r\n",
         2,
         roomy,
         {"2: D 001 2026-12-07 1 1 1 1", "3: D 002 2026-12-07 1 1 1 1", "4: D 003 2026-12-07 1 1 1 1"},
         {2},
         {}},
        // A row of these costs 7 * 12 bytes of overhead and 18 of values (26 for the third).
        {"a batch closes before the byte limit, a row over it alone is refused",
         "H\r\nD|001|20261207|1|1|1|1\r\nD|002|20261207|1|1|1|1\r\nD|003|20261207|123456789|1|1|1\r\n",
         4,
         108,
         {"2: D 001 2026-12-07 1 1 1 1", "3: D 002 2026-12-07 1 1 1 1"},
         {1},
         {}},
    };
    const QList<ColumnKind> kinds = op001Kinds();
    for (const Case& c : cases) {
        exec("DELETE FROM vant_logbin");
        PipeFileReader file(write(c.file));
        PipeLineChecker lines(file, kinds, c.batchRows, c.statementBytes, 4 << 20, kPrefix);
        lines.SkipHeader();
        PipeRows rows;
        while (lines.Next(rows)) {
        }
        EXPECT_TRUE(lines.AtEnd()) << c.name;
        QStringList kept;
        for (int r = 0; r < rows.Count(); ++r) {
            QStringList values;
            for (const QByteArrayView& v : rows.Values(r, 1, kColumns))
                values << QString::fromUtf8(v);
            kept << QString::number(rows.lineNumbers[r]) + ": " + values.join(' ');
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(rows.batchEnds, c.batchEnds) << c.name;
        const int tooLarge = QByteArray(c.name).contains("byte limit") ? 1 : 0;
        EXPECT_EQ(lines.Refused(), c.refused.size() + tooLarge) << c.name;
        EXPECT_EQ(lines.Lines(), c.kept.size() + c.refused.size() + tooLarge) << c.name;
        const QString log = logged();
        for (const QString& entry : c.refused)
            EXPECT_TRUE(log.contains(kPrefix + entry.section(" => ", 0, 0).mid(6)) &&
                        log.contains(entry.section(" => ", 1)))
                << c.name << "\n"
                << log.toStdString();
        if (tooLarge) {
            EXPECT_TRUE(log.contains("baris 4: D|003") && log.contains("max_allowed_packet 4194304"))
                << log.toStdString();
        }
        // Going on at the end of the file stays at the end.
        EXPECT_FALSE(lines.Next(rows)) << c.name;
    }
}

// One row per INSERT: a good row is stored, a refused one is logged with its line number and values.
TEST_F(PipeSenderTest, RowByRowInsertKeepsOnlyTheGoodRows) {
    RowByRowInsert rowByRow(oneRowSql(), kPrefix);
    TransactionGuard::Run([&] {
        EXPECT_TRUE(rowByRow.Send(row(op001("001")), 2));
        EXPECT_FALSE(rowByRow.Send(row(op001("001", "9")), 3)); // the key again
        EXPECT_FALSE(rowByRow.Send(row(op001("TERLALU")), 4));  // longer than its column
        EXPECT_TRUE(rowByRow.Send(row(op001("002")), 5));
    });
    EXPECT_EQ(kantors(), "001,002");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin"), "2");
    const QString log = logged();
    EXPECT_TRUE(log.contains(kPrefix + "3: D, 001, 2026-12-07, 9, 9, 9, 9 => ")) << log.toStdString();
    EXPECT_TRUE(log.contains(kPrefix + "4: D, TERLALU,")) << log.toStdString();
}

// A batch goes whole or not at all, as arrays and as a multi-row INSERT of any length: a refused batch leaves
// nothing of itself, the batches before it stay, and nothing is logged (the rows then go one by one).
TEST_F(PipeSenderTest, BatchInsertsTakeARefusedBatchBackWhole) {
    ASSERT_TRUE(ArrayInsert(oneRowSql()).Supported()) << "the test server is MariaDB";
    for (const bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "arrays" : "multi-row");
        exec("DELETE FROM kivu_op001");
        QStringList expected;
        TransactionGuard::Run([&] {
            std::optional<ArrayInsert> array;
            if (arrays)
                array.emplace(oneRowSql());
            MultiRowInsert multiRow(rowsSql, 3);
            auto send = [&](const QList<QByteArray>& fields, int n) {
                return arrays ? array->Send(row(fields), n) : multiRow.Send(row(fields), n);
            };
            EXPECT_TRUE(send(batchOf({"001", "002", "003"}), 3));
            EXPECT_FALSE(send(batchOf({"004", "001"}), 2));
            EXPECT_FALSE(send(batchOf({"005", "TERLALU", "006"}), 3));
            expected = {"001", "002", "003"};
            // Every length, more than the statements kept for short batches.
            int next = 10;
            for (int n = 1; n <= 11; ++n) {
                QList<QByteArray> kantor;
                for (int i = 0; i < n; ++i) {
                    kantor << QByteArray::number(next);
                    expected << QString::number(next++);
                }
                EXPECT_TRUE(send(batchOf(kantor), n)) << n;
            }
            // A short batch of a size already used, refused, then taken.
            EXPECT_FALSE(send(batchOf({"007", "10"}), 2));
            EXPECT_TRUE(send(batchOf({"007", "008"}), 2));
            expected << "007"
                     << "008";
        });
        expected.sort();
        EXPECT_EQ(kantors(), expected.join(','));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin"), "0");
    }
}

// One LOAD DATA LOCAL statement stores a clean chunk; a chunk with a row the server would store altered or skip is
// taken back whole with its rows left for the INSERTs; a server without LOAD DATA LOCAL refuses before reading.
TEST_F(PipeSenderTest, LoadDataChunkStoresTakesBackOrIsRefused) {
    ASSERT_TRUE(LocalInfile::Unavailable().isEmpty()) << LocalInfile::Unavailable().toStdString();
    const QString rest = "INTO TABLE " + Tdm_bpr1::Table("kivu_op001") +
                         " CHARACTER SET utf8mb4 FIELDS TERMINATED BY 0x09 ESCAPED BY 0x5C LINES TERMINATED BY 0x0A";
    const QList<ColumnKind> kinds = op001Kinds();
    struct Case {
        const char* name;
        QByteArray file;
        LoadDataChunk::Result result;
        int rows;
        QString table;
    };
    const QList<Case> cases{
        {"clean lines", "H\r\nD|001|20261207|1|1|1|1\r\nD|002|20261207|2|2|2|2\r\nD|0\\3|20261207|2|2|2|2\r\n",
         LoadDataChunk::Result::Stored, 3, "001,002,0\\3"},
        {"a duplicate key", "H\r\nD|001|20261207|1|1|1|1\r\nD|002|20261207|2|2|2|2\r\nD|001|20261207|3|3|3|3\r\n",
         LoadDataChunk::Result::TakenBack, 3, ""},
        {"a text too long", "H\r\nD|001|20261207|1|1|1|1\r\nD|TERLALU|20261207|2|2|2|2\r\n",
         LoadDataChunk::Result::TakenBack, 2, ""},
    };
    LoadDataChunk chunk(rest);
    for (const Case& c : cases) {
        exec("DELETE FROM kivu_op001");
        PipeFileReader file(write(c.file));
        PipeLineChecker lines(file, kinds, 4000, 1 << 20, 4 << 20, kPrefix);
        lines.SkipHeader();
        PipeRows rows;
        QString reason;
        LoadDataChunk::Result result{};
        TransactionGuard::Run([&] { result = chunk.Send(lines, rows, kColumns, reason); });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(rows.Count(), c.rows) << c.name;
        EXPECT_TRUE(lines.AtEnd()) << c.name;
        EXPECT_TRUE(reason.isEmpty()) << c.name;
        EXPECT_EQ(kantors(), c.table) << c.name;
    }

    exec("DELETE FROM kivu_op001");
    SideConnection().exec("SET GLOBAL local_infile = 0");
    ScopedRepair localInfile({"SET GLOBAL local_infile = 1"});
    PipeFileReader file(write(cases[0].file));
    PipeLineChecker lines(file, kinds, 4000, 1 << 20, 4 << 20, kPrefix);
    lines.SkipHeader();
    PipeRows rows;
    QString reason;
    LoadDataChunk::Result result{};
    TransactionGuard::Run([&] { result = chunk.Send(lines, rows, kColumns, reason); });
    EXPECT_EQ(result, LoadDataChunk::Result::Refused);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(lines.Lines(), 0) << "nothing read";
    EXPECT_EQ(kantors(), "");
}
