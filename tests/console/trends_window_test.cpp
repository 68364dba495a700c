#include "TestDatabase.h"
#include "TestWindows.h"
#include "console/Tfr_HasilPemeriksaan.h"
#include "console/Tfr_KIVU.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivu;

// The findings window on a laptop screen, and its trend charts' axes.
namespace {

class TrendsWindow : public DbSuite {};

// Thirteen weeks across a new year, figures in the billions (the credit forms) and a ratio.
QMap<QString, QList<WeekFigures>> trends() {
    QMap<QString, QList<WeekFigures>> all;
    for (const QString& kodeForm : Tfr_HasilPemeriksaan::TrendForms()) {
        const double base = kodeForm == "0901" || kodeForm == "1000" ? 85.5 : 7.2e9;
        QList<WeekFigures> weeks;
        for (int i = 12; i >= 0; --i) {
            WeekFigures w;
            w.periodEnd = QDate(2027, 1, 22).addDays(-7 * i);
            w.kodeArsip = i == 0 ? QString() : w.periodEnd.toString("ddMMyyyy");
            w.total = base * (1 + 0.01 * (i % 4));
            weeks << w;
        }
        all.insert(kodeForm, weeks);
    }
    return all;
}

QStringList labels(QCategoryAxis* axis) {
    return axis ? axis->categoriesLabels() : QStringList{"(no axis)"};
}

QCategoryAxis* axisOf(QChartView* view, Qt::Alignment where) {
    const QList<QAbstractAxis*> axes = view->chart()->axes(where == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
}

// "Hasil Pemeriksaan" opens inside 1366×768 and shrinks to it: its charts scroll.
TEST_F(TrendsWindow, FitsASmallScreen) {
    const QSize screen(1366, 768 - 40 - 30);
    Tfr_HasilPemeriksaan w({}, trends(), QDate(2027, 1, 16), QDate(2027, 1, 22));
    w.show();
    w.pc_periksa->setCurrentWidget(w.ts_trends);
    EXPECT_LE(w.width(), screen.width());
    EXPECT_LE(w.height(), screen.height());
    EXPECT_LE(w.minimumSizeHint().width(), screen.width());
    EXPECT_LE(w.minimumSizeHint().height(), screen.height());
    EXPECT_LE(w.minimumHeight(), screen.height());
    w.resize(900, 560);
    QTest::qWait(5);
    EXPECT_EQ(w.height(), 560);
    EXPECT_TRUE(w.bt_close->isVisible());
    EXPECT_LE(w.bt_close->mapTo(&w, QPoint(0, w.bt_close->height())).y(), w.height());

    // The console too.
    Tfr_KIVU console;
    EXPECT_LE(console.width(), screen.width());
    EXPECT_LE(console.height(), screen.height());
}

// The axes: figures grouped in the program's format with two decimals on every chart, billions as "M"; the weeks
// lie flat, the year named where the weeks cross into a new one.
TEST_F(TrendsWindow, AxesSpeakTheProgramsFormat) {
    Tfr_HasilPemeriksaan w({}, trends(), QDate(2027, 1, 16), QDate(2027, 1, 22));
    const QList<QChartView*> charts = w.ts_trends->findChildren<QChartView*>();
    ASSERT_EQ(charts.size(), Tfr_HasilPemeriksaan::TrendForms().size());
    const QRegularExpression figure(R"(^-?\d{1,3}(,\d{3})*\.\d{2}( (M|jt|T))?$)");
    for (QChartView* chart : charts) {
        SCOPED_TRACE(chart->objectName().toStdString());
        const QStringList y = labels(axisOf(chart, Qt::AlignLeft));
        ASSERT_GE(y.size(), 3);
        for (const QString& label : y)
            EXPECT_TRUE(figure.match(label).hasMatch()) << label.toStdString();
        const bool ratio = chart->objectName() == "ch_0901" || chart->objectName() == "ch_1000";
        EXPECT_EQ(y.last().endsWith(" M"), !ratio) << y.join(" | ").toStdString();

        QCategoryAxis* x = axisOf(chart, Qt::AlignBottom);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->labelsAngle(), 0);
        const QStringList weeks = labels(x);
        EXPECT_EQ(weeks.last(), "ini");
        EXPECT_EQ(weeks.first(), "30/10") << weeks.join(" | ").toStdString();
        EXPECT_EQ(weeks.filter(QRegularExpression("/20\\d\\d$")), QStringList({"01/01/2027"}))
            << weeks.join(" | ").toStdString();
    }
    const QString shots = qEnvironmentVariable("KIVU_REVIEW_SHOTS");
    if (!shots.isEmpty()) {
        w.show();
        w.pc_periksa->setCurrentWidget(w.ts_trends);
        QTest::qWait(100);
        w.grab().save(shots + "/trends-new-year.png");
    }
}

} // namespace
