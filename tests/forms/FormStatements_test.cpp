/*
 * Checks the report form descriptors against the three things they must agree with: the form
 * catalogue, the submission layout rules and the database tables and views. The expected values
 * are written out by hand here, so changing a form means changing its row in these lists as well.
 * The schema tests walk the catalogue through builtForms and ask the database for its real columns
 * and keys. The remaining tests exercise the pieces that build on a descriptor or table name: the
 * office condition, import values, delete log text, the lookup dialog and amount formatting.
 */
#include "FormsTestKit.h"

#include "forms/credit/CR007Descriptor.h"
#include "forms/credit/CR008Descriptor.h"
#include "forms/credit/CR009Descriptor.h"
#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/liquidity_operations/LQ005Descriptor.h"
#include "forms/liquidity_operations/OP001Descriptor.h"
#include "forms/liquidity_operations/OP002Descriptor.h"
#include "forms/liquidity_operations/OP003Descriptor.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/FormStatements.h"

#include "submission/SubmissionFormat.h"

#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

#include <algorithm>

using namespace kivu;

namespace {

// Adds nothing to DbSuite; it gives the TEST_F cases below that suite's setup. The plain TEST
// cases query no database themselves.
class FormStatements : public DbSuite {};

// Walks the catalogue in its own order and leaves out rows without a descriptor, so callers can
// dereference each pointer unchecked.
QList<const FormDescriptor*> builtForms() {
    QList<const FormDescriptor*> forms;
    for (const CatalogForm& f : FormCatalog())
        if (f.descriptor)
            forms << f.descriptor;
    return forms;
}

// The catalog knows the eleven forms by both names; all are built.
TEST(FormCatalogTest, NamesAndBuiltForms) {
    EXPECT_EQ(builtForms().size(), 11);
    // Covers the name with its suffix, in lower case, without the suffix, and the registry code
    // itself. The last two pairs must find nothing.
    const QList<QPair<QString, QString>> cases{
        {"CR007-A", "0001"}, {"cr008-a", "0002"}, {"CR009", "0003"}, {"0012", "0012"},
        {"OP002-A", "0012"}, {"LQ005-A", "0901"}, {"CR010-A", ""},   {"", ""}};
    for (const auto& [name, kode] : cases) {
        const CatalogForm* f = FindForm(name);
        // A null result turns into a null QString, which equals the empty text in the table, so
        // one comparison covers both hits and misses.
        EXPECT_EQ(f ? f->kodeForm : QString(), kode) << name.toStdString();
    }
    // A descriptor takes its registry code and table from its catalogue row, found by the code it names itself with.
    for (const CatalogForm& f : FormCatalog()) {
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_NE(f.descriptor, nullptr) << f.code.toStdString();
        EXPECT_EQ(f.descriptor->kodeForm, f.kodeForm);
        EXPECT_EQ(f.descriptor->table, f.table);
        // Only the first five characters of the code go into the window name: "CR007-A" gives
        // "fr_FormKivuCR007".
        EXPECT_EQ(f.descriptor->windowName, "fr_FormKivu" + f.code.left(5));
    }
    // The list is compared in order, so rearranging the trend forms fails here even when the set
    // stays the same.
    EXPECT_EQ(TrendForms(), QStringList({"0901", "1000", "0011", "0000", "0001", "0002", "0003"}));
    EXPECT_EQ(FindForm("0901")->TrendTitle(), "LQ005-A Cash Ratio %");
    EXPECT_EQ(FindForm("0000")->ConsoleCaption(), "Form CR006-A - Debitur Baru Plafon Terbesar");
    // Compares addresses: the lookup must hand out the very object the accessor returns, not an
    // equal copy.
    EXPECT_EQ(DescriptorOf("0901"), &LQ005Descriptor());
    EXPECT_EQ(DescriptorOf("9999"), nullptr);
}

// The layout the regulator reads: each written rule sits on its column, by name and by place in the line
// (the descriptor's order is the table's, checked below); every other column is written plainly.
TEST(SubmissionLayoutTest, EveryRuleSitsOnItsColumn) {
    using R = ColumnRule;
    struct RuleAt {
        int position; // 1-based, in the detail line
        QString column;
        ColumnRule rule;
    };
    struct Layout {
        QString form;
        bool dateRule;
        QList<RuleAt> rules;
    };
    // A form with an empty rule list still has to be known to the rules and have the right date
    // rule.
    const QList<Layout> layouts{
        {"CR006-A", true, {{7, "no_rekening", R::StripCode}, {14, "suku_bunga_persentase", R::TwoDecimals}}},
        {"CR007-A", true, {{7, "no_rekening", R::StripCode}}},
        {"CR008-A", false, {{7, "no_rekening", R::StripCode}}},
        {"CR009-A", false, {{7, "no_rekening", R::StripCode}, {12, "suku_bunga_persentase", R::TwoDecimals}}},
        {"OP001-A", true, {}},
        {"OP002-A", false, {{5, "no_rekening_bank", R::StripCode}}},
        {"OP003-A", true, {}},
        {"LQ003-A", true, {}},
        {"LQ004-A", true, {}},
        {"LQ005-A", true, {{14, "cash_ratio", R::TwoDecimals}}},
        {"LQ006-A", true, {{14, "ldr", R::TwoDecimals}}}};
    // A form added to the catalogue without a row above stops the test here instead of going
    // unchecked.
    ASSERT_EQ(layouts.size(), FormCatalog().size());
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.form.toStdString());
        const CatalogForm* f = FindForm(layout.form);
        ASSERT_NE(f, nullptr);
        const TableRules rules = RulesOfTable(f->table);
        EXPECT_TRUE(rules.known);
        EXPECT_EQ(rules.dateRule, layout.dateRule);
        // Together with the loop below this pins the exact set: a rule missing from the list above
        // changes the count, a misplaced one fails by name.
        EXPECT_EQ(rules.special.size(), layout.rules.size());
        const QStringList columns = f->descriptor->columnNames();
        for (const RuleAt& r : layout.rules) {
            // Guards the index below. Positions are 1-based, so position 7 reads columns[6].
            ASSERT_LE(r.position, columns.size());
            EXPECT_EQ(columns[r.position - 1], r.column);
            EXPECT_EQ(rules.ruleOf(r.column), r.rule) << r.column.toStdString();
            // Column names must be matched without regard to case.
            EXPECT_EQ(rules.ruleOf(r.column.toUpper()), r.rule) << r.column.toStdString();
        }
        for (const QString& c : columns) {
            const bool ruled =
                std::any_of(layout.rules.begin(), layout.rules.end(), [&](const RuleAt& r) { return r.column == c; });
            if (!ruled) {
                EXPECT_EQ(rules.ruleOf(c), R::General) << c.toStdString();
            }
        }
    }
    // An unlisted table must report itself as unknown, which keeps it apart from a known table
    // that has no special rules.
    EXPECT_FALSE(RulesOfTable("kivu_lain").known);
}

// The table in the database is the descriptor: same columns in the same order, same kinds and widths,
// and the key columns form the table's unique key.
TEST_F(FormStatements, DescriptorsMatchTheReportTables) {
    for (const FormDescriptor* d : builtForms()) {
        SCOPED_TRACE(d->table.toStdString());
        // SHOW COLUMNS lists the columns in table order, name first and type second; the
        // comparison by index below relies on that.
        QSqlQuery q = dm_bpr1().Query("SHOW COLUMNS FROM " + Tdm_bpr1::Table(d->table));
        QStringList names;
        int i = 0;
        while (q.next()) {
            const QString name = q.value(0).toString();
            const QString type = q.value(1).toString().toLower();
            names << name;
            // Stops before reading past the descriptor when the table has more columns. A table
            // with fewer columns is caught by the name comparison after the loop.
            ASSERT_LT(i, d->columns.size());
            const ReportColumn& c = d->columns[i++];
            if (type.startsWith("varchar") || type.startsWith("char")) {
                EXPECT_EQ(c.type, ColumnType::Text) << name.toStdString();
                // Cuts the width out of the type text: "varchar(20)" leaves "20)" after the first
                // section and "20" after the second.
                EXPECT_EQ(type.section('(', 1).section(')', 0, 0).toInt(), c.width) << name.toStdString();
            } else if (type == "date") {
                EXPECT_EQ(c.type, ColumnType::Date) << name.toStdString();
            } else {
                // Anything that is neither character nor date counts as a number, so a datetime
                // column would fail here unless declared as Number.
                EXPECT_EQ(c.type, ColumnType::Number) << name.toStdString() << " " << type.toStdString();
            }
        }
        EXPECT_EQ(names, d->columnNames());

        // Returns one row per column of every unique index, the primary key included. A second
        // unique index would add its columns to the list and fail the comparison.
        QSqlQuery keys = dm_bpr1().Query("SHOW INDEX FROM " + Tdm_bpr1::Table(d->table) + " WHERE Non_unique = 0");
        QStringList keyColumns;
        while (keys.next())
            keyColumns << keys.value("Column_name").toString();
        EXPECT_EQ(keyColumns, d->keyColumns);
    }
}

// Every mapped view column exists in the view, and every table column but flag_detail is fed (forms whose
// import is their own have no mapping).
TEST_F(FormStatements, ImportMappingsNameRealViewColumns) {
    for (const FormDescriptor* d : builtForms()) {
        if (d->ownImport)
            continue;
        SCOPED_TRACE(d->importView.toStdString());
        QSqlQuery q = dm_bpr1().Query("SHOW COLUMNS FROM " + Tdm_bpr1::Table(d->importView));
        QStringList viewColumns;
        while (q.next())
            viewColumns << q.value(0).toString();
        QStringList fed;
        for (const ImportMapping& m : d->importMap) {
            EXPECT_TRUE(viewColumns.contains(m.viewColumn)) << m.viewColumn.toStdString();
            fed << m.tableColumn;
        }
        // The column used to report an import error is read from the view too, so it must exist
        // there.
        EXPECT_TRUE(viewColumns.contains(d->importError.column));
        // With the loop below this means each column except flag_detail is fed exactly once: a
        // duplicate mapping would raise the count, even though the loop would still pass.
        EXPECT_EQ(fed.size() + 1, d->columns.size());
        for (const ReportColumn& c : d->columns)
            EXPECT_TRUE(c.name == "flag_detail" || fed.contains(c.name)) << c.name.toStdString();
    }
}

TEST_F(FormStatements, OfficeConditionFollowsTheBalanceRule) {
    struct Case {
        const FormDescriptor* d;
        QString office;
        QString text;
        QVariantList values;
    };
    // Office "000" adds no office filter; another office is bound as a value and never written
    // into the text. The balance column differs by form and some forms have none. With neither
    // part the text is empty, without a dangling WHERE.
    const QList<Case> cases{
        {&CR006Descriptor(), "000", "WHERE `baki_debet` > 0", {}},
        {&CR006Descriptor(), "002", "WHERE `baki_debet` > 0 AND `sandi_kantor` = ?", {"002"}},
        {&LQ003Descriptor(), "000", "", {}},
        {&CR007Descriptor(), "003", "WHERE `baki_debet_sesudah` > 0 AND `sandi_kantor` = ?", {"003"}},
        {&CR008Descriptor(), "000", "", {}},
        {&CR008Descriptor(), "002", "WHERE `sandi_kantor` = ?", {"002"}},
        {&CR009Descriptor(), "000", "WHERE `baki_debet` > 0", {}},
        {&OP002Descriptor(), "000", "", {}},
        {&LQ005Descriptor(), "000", "", {}},
        {&OP001Descriptor(), "002", "WHERE `saldo_akhir` > 0 AND `sandi_kantor` = ?", {"002"}},
        {&OP003Descriptor(), "000", "WHERE `jumlah_stok_akhir` > 0", {}},
    };
    for (const Case& c : cases) {
        const SqlCondition where = FormSql::OfficeCondition(*c.d, c.office);
        EXPECT_EQ(where.text, c.text);
        EXPECT_EQ(where.values, c.values);
    }
}

// Empty values of a view row become the zero date, 0 or an empty text; a number into a text column is its text.
TEST_F(FormStatements, ImportValuesFollowTheTargetColumn) {
    struct Case {
        QVariant value;
        ColumnType target;
        QVariant expected;
    };
    // A QVariant built from a bare type is a typed null, standing for an empty database field. A
    // whole number becomes "3", not "3.0", and a date with a time loses the time.
    const QList<Case> cases{
        {QVariant(QMetaType::fromType<QDate>()), ColumnType::Date, QDate(1899, 12, 30)},
        {QVariant(QMetaType::fromType<double>()), ColumnType::Number, 0.0},
        {QVariant(QMetaType::fromType<QString>()), ColumnType::Text, QString("")},
        {3.0, ColumnType::Text, QString("3")},
        {QDateTime(QDate(2026, 12, 7), QTime(10, 0)), ColumnType::Date, QDate(2026, 12, 7)},
        {QString("12.5"), ColumnType::Number, 12.5},
    };
    for (const Case& c : cases) {
        const QVariant v = FormSql::ImportValue(c.value, c.target);
        EXPECT_EQ(v, c.expected) << c.value.toString().toStdString();
        // Equality alone is not enough: a null text variant can compare equal to an empty text.
        EXPECT_FALSE(v.isNull());
    }
}

TEST_F(FormStatements, DeleteLogTextOfTheCreditForm) {
    // Selecting literals gives a record with the right field names without storing a credit row.
    QSqlQuery q = dm_bpr1().Query("SELECT 'C-1' AS no_cif, '001-32-9' AS no_rekening, '10' AS jenis_kredit");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(FormSql::PieceText(CR006Descriptor().deleteLog, q.record()),
              "Hapus No CIF=C-1 No Rekening=001-32-9 Jenis=10");
}

// The lookup's search text reaches the server only as a bound value inside "%…%": quotes are just text,
// while a wildcard the user types keeps its meaning.
TEST_F(FormStatements, LookupSearchTreatsTextAsData) {
    ScriptedPrompter prompter;
    Tfr_MasterRefKIVU lookup("kivu_ref_jenis_agunan", "jenis_agunan");
    lookup.show();
    const int all = lookup.MyQMasterReferensi()->rowCount();
    // With too few rows the counts below would prove little; the "2_0" search alone expects four.
    ASSERT_GT(all, 3);
    // Pasted into the SQL, the quoted text would match every row; bound, it matches none. The
    // empty text follows it, so the list must fill again from nothing. In "2_0" the underscore
    // stands for any one character.
    const QList<QPair<QString, int>> cases{{"%", all}, {"x' OR '1'='1", 0}, {"", all}, {"2_0", 4}};
    for (const auto& [text, rows] : cases) {
        lookup.searchBox->setText(text);
        // The count is read straight after setText, so the dialog must refresh its rows within
        // that call.
        EXPECT_EQ(lookup.MyQMasterReferensi()->rowCount(), rows) << text.toStdString();
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
    // Counts in the table itself, showing that no search removed or added rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_ref_jenis_agunan").toInt(), all);
}

// A reference table that is not there: the database's error is shown once, when the dialog opens, and no rows.
TEST_F(FormStatements, LookupOnAMissingTableTellsOnce) {
    ScriptedPrompter prompter;
    Tfr_MasterRefKIVU lookup("kivu_ref_tidak_ada", "keterangan");
    lookup.show();
    // Fatal, since first() below needs a message to exist.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().kind, 0);
    EXPECT_TRUE(prompter.last().contains("kivu_ref_tidak_ada")) << prompter.last().toStdString();
    EXPECT_EQ(lookup.MyQMasterReferensi()->rowCount(), 0);
}

// "#,#0.00" rounds half away from zero on the number's decimal value, not on its binary neighbour.
TEST(AmountText, RoundsHalfAwayFromZero) {
    // 2.675 is stored slightly below its written value, so plain binary rounding would give 2.67.
    // 0.125 is exact, and half-to-even would give 0.12. -0.004 must lose its minus sign,
    // -999999.995 carries into a new digit group, and 1e20 is beyond a 64-bit integer.
    const QList<QPair<double, QString>> cases{{2.675, "2.68"},
                                              {-2.675, "-2.68"},
                                              {1.005, "1.01"},
                                              {0.125, "0.13"},
                                              {-0.004, "0.00"},
                                              {0, "0.00"},
                                              {1234567.125, "1,234,567.13"},
                                              {-999999.995, "-1,000,000.00"},
                                              {1e20, "100,000,000,000,000,000,000.00"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormSql::FormatAmount(value), text) << value;
}

} // namespace
