#pragma once

#include "ConsoleFixtures.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestWindows.h"
#include "console/logic/SubmissionExport.h"
#include "db/Tdm_bpr1.h"
#include "submission/SubmissionFormat.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <functional>

namespace kivu {

// A value as the tests compare it: whole numbers without exponent, others with up to 15 digits.
inline QString ValueText(const QVariant& v) {
    if (v.isNull())
        return "NULL";
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        return std::abs(d) < 1e15 && d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    return v.toString();
}

// A scripted prompter that runs a hook when a question comes, before it is answered.
class HookedPrompter : public ScriptedPrompter {
public:
    std::function<void(const QString&)> onQuestion;
    bool ShowMsg(int kind, const QString& text) override {
        if (kind == 3 && onQuestion)
            onQuestion(text);
        return ScriptedPrompter::ShowMsg(kind, text);
    }
};

// Runs a hook when the action reaches a form (index from 0).
struct FormHook : ExportObserver {
    std::function<void(int)> onFormBegin;
    void FormBegin(int index, const QString&, const QString&) override {
        if (onFormBegin)
            onFormBegin(index);
    }
};

// Rows in every report table whose values survive Export All and Import All: a name in the Windows code
// page, NULL dates, numbers and texts, "#0.00" values, CR009's date in its month/day/year form.
inline void FillAllReportTables() {
    DbSuite::exec("INSERT INTO kivu_cr006 VALUES ('D','001',_utf8mb4'\xC3\x89mile Fa\xC3\xA7"
                  "ade \xE2\x82\xAC','C001',"
                  "'3201010101','K1','0102123','10','2025-09-08',NULL,'1','011000','U',12.3456,'01',1500000,1500000.5,"
                  "0.5,'10',NULL),"
                  "('D','002','SITI','C002',NULL,NULL,'0102124','20',NULL,'2030-01-31','2','011000','M',NULL,'02',NULL,"
                  "0,-250.75,NULL,1e20)");
    DbSuite::exec(
        "INSERT INTO kivu_cr007 VALUES ('D','001','ANI','C003','3201','K2','0200100','1','2025-09-08',1000000,"
        "2500000,1500000,800000,2100000,1300000,1,2)");
    DbSuite::exec("INSERT INTO kivu_cr008 VALUES ('D','001','ANI','C004','3202','','0377','1',5000000,5000000,0,"
                  "4000000,3000000,-1000000,1,1,'1')");
    DbSuite::exec("INSERT INTO kivu_cr009 VALUES ('D','001','EKO','C005','3203','K3','049','10','1','011000','U',9.876,"
                  "'01',1,'NP','2025-09-08','1','3','01',2000000,1999999.99,'10',2500000),"
                  "('D','002','ENI','C006','3204','K3','05','10','1','011000','U',NULL,'01',2,'PN',NULL,'3','1','02',"
                  "100,50,NULL,NULL)");
    DbSuite::exec("INSERT INTO kivu_lq003 VALUES ('D','C010','PT MAJU','0101','T',123456789.12),"
                  "('D','C012','UD SEGAR',NULL,'D',7)");
    DbSuite::exec("INSERT INTO kivu_lq004 VALUES ('D','C011','CV JAYA',NULL,'G',5000)");
    DbSuite::exec("INSERT INTO kivu_lq005 VALUES ('D','2026-12-11',1000,2000,0,NULL,0,0,3000,100,200,300,600,12.3456)");
    DbSuite::exec("INSERT INTO kivu_lq006 VALUES ('D','2026-12-11',1,2,3,4,5,6,7,8,9,10,11,NULL)");
    DbSuite::exec("INSERT INTO kivu_op001 VALUES ('D','001','2026-12-07',5000000,250000.5,125000.25,5125000.25),"
                  "('D','002','2026-12-07',10,0,0,10)");
    DbSuite::exec("INSERT INTO kivu_op002 VALUES ('D','C020','008','0391','9988x','10',100,0,0,100)");
    DbSuite::exec("INSERT INTO kivu_op003 VALUES ('D','001','T','2026-12-11',100,50,30,2,1,117)");
}

// Changes a row of every report table, so that a refill from elsewhere shows.
inline void ChangeAllReportTables() {
    for (const auto& [code, table] : ReportRegistry())
        DbSuite::exec("UPDATE " + table + " SET flag_detail = 'X' LIMIT 1");
    DbSuite::exec("INSERT INTO kivu_lq004 VALUES ('D','C099','BARU',NULL,'T',1)");
}

// Every row of a table as text, in column order; NULL as "NULL". With `asExported`, each value as a submission
// file carries it back: NULL dates 1899-12-30, NULL numbers 0, NULL texts empty, "#0.00" columns rounded.
inline QStringList TableRows(const QString& table, bool asExported = false) {
    QStringList select;
    QSqlQuery cols(dm_bpr1().Connection());
    cols.exec("SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = DATABASE() AND "
              "table_name = '" +
              table + "' ORDER BY ordinal_position");
    const TableRules rules = RulesOfTable(table);
    while (cols.next()) {
        const QString c = "`" + cols.value(0).toString() + "`";
        const QString type = cols.value(1).toString();
        if (!asExported)
            select << c;
        else if (type == "date")
            select << "COALESCE(" + c + ", DATE '1899-12-30')";
        else if (rules.ruleOf(cols.value(0).toString()) == ColumnRule::TwoDecimals)
            select << "ROUND(COALESCE(" + c + ", 0), 2)";
        else if (type == "double" || type == "decimal" || type == "int")
            select << "COALESCE(" + c + ", 0)";
        else
            select << "COALESCE(" + c + ", '')";
    }
    QSqlQuery q(dm_bpr1().Connection());
    q.exec("SELECT " + select.join(", ") + " FROM `" + table + "`");
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << ValueText(q.value(i));
        rows << values.join('|');
    }
    rows.sort();
    return rows;
}

} // namespace kivu
