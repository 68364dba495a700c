/*
 * Shows the findings of a week's review as a tree grouped by form, with charts of earlier weeks on
 * a second tab. The three constructors differ in where findings, counts and trends come from, and
 * all end in build(), which creates the widgets. Each finding's tree row carries its index in
 * findings_, and FindingOf turns that back into the finding for double-click and Enter. The list
 * must therefore keep its order and content once the tree is built. The free functions at the top
 * turn one form's weekly figures into a chart with its own axes.
 */
#include "console/Tfr_HasilPemeriksaan.h"

#include "console/logic/WeekApproval.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "forms/framework/FormRegistry.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/FormDescriptor.h"
#include "forms/logic/FormStatements.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kivu {

namespace {
// Holds a tree row's index in findings_. Heading rows never get it, and that is how FindingOf
// tells them apart.
constexpr int FindingRole = Qt::UserRole + 1;

// Every form in TrendForms() gets an entry, even if its list of weeks is empty.
QMap<QString, QList<WeekFigures>> readTrends(WeekReview& review) {
    QMap<QString, QList<WeekFigures>> trends;
    for (const QString& kodeForm : Tfr_HasilPemeriksaan::TrendForms())
        trends.insert(kodeForm, review.Trend(kodeForm));
    return trends;
}

QString trendTitle(const QString& kodeForm) {
    const CatalogForm* f = FindForm(kodeForm);
    return f ? f->TrendTitle() : kodeForm;
}

// A step of 1, 2 or 5 times a power of ten, about a quarter of the span.
double niceStep(double span) {
    // The span must be above zero for the logarithm; the padding in figureAxis ensures it. A span
    // of 10 gives rough 2.5 and power 1, so 5 is the first step large enough. A span of 24 gives
    // rough 6, which none of the three reaches, so the result is 10.
    const double rough = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0})
        if (rough <= m * power)
            return m * power;
    return 10 * power;
}

// The unit that shows a step as at least 0.01 of it: T(riliun), M(iliar), jt (juta), or none.
QPair<double, QString> axisUnit(double top, double step) {
    // Tried from the largest unit down. The step test keeps neighbouring labels distinct at two
    // decimals: with a top of 7.2e9 and a step of 5e6, "M" would need a step of at least 1e7, so
    // the axis uses "jt" and the top reads as 7200.
    for (const auto& [scale, unit] : QList<QPair<double, QString>>{{1e12, "T"}, {1e9, "M"}, {1e6, "jt"}})
        if (top >= scale && step >= scale / 100)
            return {scale, unit};
    return {1, QString()};
}

// The figure axis in the program's format, two decimals on every chart, large figures in units ("7.20 M").
QCategoryAxis* figureAxis(double low, double high, QObject* parent) {
    // A flat series has no span of its own, so it is padded by a tenth of its value, at least 1.
    // With every total at 50 the pad is 5, the range 45 to 55 and the step 5, giving labels at 45,
    // 50 and 55.
    const double pad = high > low ? (high - low) * 0.1 : qMax(1.0, qAbs(high) * 0.1);
    // Padding alone never takes the axis below zero; only a negative figure does.
    const double from = low >= 0 ? qMax(0.0, low - pad) : low - pad;
    const double to = high + pad;
    const double step = niceStep(to - from);
    // Both ends are rounded outwards to whole steps, so the labels fall on round values and no
    // point lies outside the range.
    const double first = std::floor(from / step) * step;
    const double last = std::ceil(to / step) * step;
    const auto [scale, unit] = axisUnit(qMax(qAbs(first), qAbs(last)), step);
    auto* y = new QCategoryAxis(parent);
    y->setObjectName("figures");
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setRange(first, last);
    y->setStartValue(first);
    // Each value is computed from first rather than summed up, and the half step of slack keeps
    // rounding errors from losing the last label.
    for (int i = 0; first + i * step <= last + step / 2; ++i) {
        const double v = first + i * step;
        // A value that should be zero may come out as a tiny remainder, possibly negative;
        // anything under half a step is written as 0.
        y->append(FormSql::FormatAmount(qAbs(v) < step / 2 ? 0 : v / scale) + (unit.isEmpty() ? "" : " " + unit), v);
    }
    return y;
}

// The weeks lie flat: every third one named when they are many, the year where the weeks cross one.
QCategoryAxis* weekAxis(const QList<WeekFigures>& weeks, QObject* parent) {
    auto* x = new QCategoryAxis(parent);
    x->setObjectName("weeks");
    const int every = weeks.size() > 7 ? 3 : 1;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Half a week of room on each side keeps the first and last points off the chart's edges.
    x->setRange(-0.5, weeks.size() - 0.5);
    // The first label gets as much room as the others (a label has the room from the value before it).
    x->setStartValue(-0.5 - every);
    int shownYear = 0;
    for (int i = 0; i < weeks.size(); ++i) {
        // Counted from the end, so the newest week is always named. Thirteen weeks give labels at
        // 0, 3, 6, 9 and 12.
        if ((weeks.size() - 1 - i) % every != 0)
            continue;
        const WeekFigures& w = weeks[i];
        // A week without an archive code is the current one and is labelled "ini".
        QString label = w.kodeArsip.isEmpty() ? QString("ini") : w.periodEnd.toString("dd/MM");
        // Compared with the last week that was named, not the one just before, so the year still
        // appears when the change falls on a skipped week. The first label never carries a year.
        if (!w.kodeArsip.isEmpty() && shownYear != 0 && w.periodEnd.year() != shownYear)
            label += w.periodEnd.toString("/yyyy");
        if (w.periodEnd.isValid())
            shownYear = w.periodEnd.year();
        x->append(label, i);
    }
    x->setLabelsAngle(0);
    return x;
}

QChartView* trendChart(const QString& kodeForm, const QList<WeekFigures>& weeks, QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(trendTitle(kodeForm));
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* line = new QLineSeries(chart);
    line->setPointsVisible(true);
    auto* marked = new QScatterSeries(chart);
    marked->setObjectName("marked");
    marked->setColor(Qt::red);
    marked->setBorderColor(Qt::darkRed);
    marked->setMarkerSize(11);
    // The first week replaces these zeros. Totals of 80 and 95 thus give a range of 80 to 95, not
    // one starting at 0.
    double low = 0, high = 0;
    for (int i = 0; i < weeks.size(); ++i) {
        const WeekFigures& w = weeks[i];
        line->append(i, w.total);
        // A marked week is in both series: the line runs on through it and the red dot lies over
        // it.
        if (w.marked)
            marked->append(i, w.total);
        low = i == 0 ? w.total : qMin(low, w.total);
        high = i == 0 ? w.total : qMax(high, w.total);
    }
    chart->addSeries(line);
    chart->addSeries(marked);
    QCategoryAxis* x = weekAxis(weeks, chart);
    QCategoryAxis* y = figureAxis(low, high, chart);
    for (QCategoryAxis* axis : {x, y}) {
        QFont small = axis->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        axis->setLabelsFont(small);
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Series and axes must already belong to the chart before they are attached. Both series share
    // the same two axes, otherwise the red dots would be scaled apart from the line.
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(marked)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // The view takes ownership of the chart, and with it of the series and axes.
    auto* view = new QChartView(chart, parent);
    view->setObjectName("ch_" + kodeForm);
    view->setRenderHint(QPainter::Antialiasing);
    // The minimum size makes the surrounding scroll area scroll instead of squeezing the charts.
    view->setMinimumSize(360, 220);
    return view;
}
} // namespace

const QStringList& Tfr_HasilPemeriksaan::TrendForms() {
    // The qualifier is needed: a plain TrendForms() here would find this member and call itself.
    // The list is built once and shared by reference.
    static const QStringList forms = kivu::TrendForms();
    return forms;
}

Tfr_HasilPemeriksaan::Tfr_HasilPemeriksaan(const QDate& periodStart, const QDate& periodEnd, QWidget* parent)
    : Tfr_template(parent), periodStart_(periodStart), periodEnd_(periodEnd) {
    WeekReview review(periodStart, periodEnd);
    // The limit has to be set before Run(), and the counts read after it. They cover everything
    // found, so found_ can be larger than the number of findings kept.
    review.SetKeepLimit(ListLimit());
    findings_ = review.Run();
    found_ = review.FoundCount();
    salah_ = review.SalahCount();
    leftOut_ = review.LeftOutLine();
    build(readTrends(review));
}

// The review must have run already. It is used only during construction, for its counts and
// trends, and no reference to it is kept.
Tfr_HasilPemeriksaan::Tfr_HasilPemeriksaan(WeekReview& review, const QList<ReviewFinding>& findings,
                                           const QDate& periodStart, const QDate& periodEnd, QWidget* parent)
    : Tfr_template(parent), findings_(findings), found_(review.FoundCount()), salah_(review.SalahCount()),
      leftOut_(review.LeftOutLine()), periodStart_(periodStart), periodEnd_(periodEnd) {
    build(readTrends(review));
}

// With no review behind it, the list counts as complete: found_ is its size and leftOut_ stays
// empty, so the summary mentions no cut.
Tfr_HasilPemeriksaan::Tfr_HasilPemeriksaan(const QList<ReviewFinding>& findings,
                                           const QMap<QString, QList<WeekFigures>>& trends, const QDate& periodStart,
                                           const QDate& periodEnd, QWidget* parent)
    : Tfr_template(parent), findings_(findings), found_(findings.size()), salah_(WeekReview::SalahCount(findings)),
      periodStart_(periodStart), periodEnd_(periodEnd) {
    build(trends);
}

void Tfr_HasilPemeriksaan::build(const QMap<QString, QList<WeekFigures>>& trends) {
    setObjectName("fr_HasilPemeriksaan");
    setWindowTitle("Hasil Pemeriksaan");
    auto* root = new QVBoxLayout(this);

    lbl_ringkasan = new QLabel(this);
    lbl_ringkasan->setObjectName("lbl_ringkasan");
    // leftOut_ only decides whether the last part appears; its own text is not shown. With 2500
    // found, 40 of them salah and 2000 kept, the line gives 2500, 40 and 2460, then says the first
    // 2000 are displayed.
    lbl_ringkasan->setText(findings_.isEmpty()
                               ? QString("Tidak ada temuan untuk periode %1 s/d %2.")
                                     .arg(periodStart_.toString("dd/MM/yyyy"), periodEnd_.toString("dd/MM/yyyy"))
                               : QString("%1 temuan: %2 salah (akan ditolak OJK), %3 perlu dicek%4")
                                     .arg(found_)
                                     .arg(salah_)
                                     .arg(found_ - salah_)
                                     .arg(leftOut_.isEmpty()
                                              ? QString()
                                              : "; " + QString::number(findings_.size()) + " pertama ditampilkan"));
    QFont bold = lbl_ringkasan->font();
    bold.setBold(true);
    lbl_ringkasan->setFont(bold);
    root->addWidget(lbl_ringkasan);

    lbl_persetujuan = new QLabel(this);
    lbl_persetujuan->setObjectName("lbl_persetujuan");
    // If the approval cannot be read, the error text takes its place and the findings still open.
    try {
        lbl_persetujuan->setText(WeekApproval::Status(periodEnd_, false).Text());
    } catch (const KivuError& e) {
        lbl_persetujuan->setText(e.message());
    }
    root->addWidget(lbl_persetujuan);

    // The count per form, in kode_form order.
    QMap<QString, int> perForm; // of the listed findings
    for (const ReviewFinding& f : findings_)
        ++perForm[f.kodeForm];
    QStringList counts;
    // Walking the catalog sets the order. A form the catalog lacks is left out of this line but
    // still gets its heading in the tree.
    for (const CatalogForm& c : FormCatalog())
        if (perForm.contains(c.kodeForm))
            counts << c.code + ": " + QString::number(perForm.value(c.kodeForm));
    lbl_jumlah_form = new QLabel(counts.join("   "), this);
    lbl_jumlah_form->setObjectName("lbl_jumlah_form");
    lbl_jumlah_form->setWordWrap(true);
    root->addWidget(lbl_jumlah_form);

    pc_periksa = new QTabWidget(this);
    pc_periksa->setObjectName("pc_periksa");
    tv_temuan = new QTreeWidget(pc_periksa);
    tv_temuan->setObjectName("tv_temuan");
    tv_temuan->setHeaderLabels({"Form / Kunci", "Kolom", "Tingkat", "Keterangan"});
    tv_temuan->setRootIsDecorated(true);
    tv_temuan->setAlternatingRowColors(true);
    QMap<QString, QTreeWidgetItem*> headings;
    for (int i = 0; i < findings_.size(); ++i) {
        const ReviewFinding& f = findings_[i];
        // A reference into the map: a form met for the first time yields a null entry, and the
        // assignment below fills it in place. Findings of one form share a heading even if they
        // are not adjacent, and headings stand in order of first appearance.
        QTreeWidgetItem*& heading = headings[f.kodeForm];
        if (!heading) {
            heading = new QTreeWidgetItem(tv_temuan,
                                          {f.form + " (" + QString::number(perForm.value(f.kodeForm)) + " temuan)"});
            // Spanning and expanding take effect only on an item already in a tree, which is why
            // the heading is created with the tree as its parent.
            heading->setFirstColumnSpanned(true);
            heading->setFont(0, bold);
            heading->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(
            heading, {f.key.isEmpty() ? "(seluruh form)" : f.key, f.column, f.SeverityText(), f.problem});
        item->setData(0, FindingRole, i);
        if (f.severity == ReviewFinding::Severity::Salah)
            item->setForeground(2, Qt::red);
    }
    tv_temuan->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tv_temuan->header()->setStretchLastSection(true);
    // Starts on the first finding rather than its heading, so Enter has a finding to open.
    if (auto* first = tv_temuan->topLevelItem(0); first && first->childCount() > 0)
        tv_temuan->setCurrentItem(first->child(0));
    // On a heading nothing is opened here, and the tree's own double-click behaviour of folding or
    // unfolding remains.
    connect(tv_temuan, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (FindingOf(item))
            OpenCurrent();
    });
    pc_periksa->addTab(tv_temuan, "Temuan");
    ts_trends = buildTrends(trends);
    pc_periksa->addTab(ts_trends, "Trends");
    root->addWidget(pc_periksa, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bt_close = new QPushButton("Close", this);
    bt_close->setObjectName("bt_close");
    connect(bt_close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(bt_close);
    root->addLayout(bar);
    resize(1000, 680);
    FormCreate();
}

QWidget* Tfr_HasilPemeriksaan::buildTrends(const QMap<QString, QList<WeekFigures>>& trends) {
    // The charts scroll: the window fits a small screen whatever their number.
    auto* scroll = new QScrollArea(pc_periksa);
    scroll->setObjectName("ts_trends");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName("pn_trends");
    scroll->setWidget(page);
    auto* grid = new QGridLayout(page);
    auto* note = new QLabel("Dua belas minggu terakhir yang diarsip dan minggu ini (\"ini\"); titik merah: "
                            "perubahan melebihi batas",
                            page);
    note->setObjectName("lbl_trends");
    grid->addWidget(note, 0, 0, 1, 2);
    // Counts the charts placed, not the forms passed, so a form without trends leaves no gap. Row
    // 0 belongs to the note; the fourth chart, n = 3, goes to row 2, column 1.
    int n = 0;
    for (const QString& kodeForm : TrendForms()) {
        if (!trends.contains(kodeForm))
            continue;
        grid->addWidget(trendChart(kodeForm, trends.value(kodeForm), page), 1 + n / 2, n % 2);
        ++n;
    }
    return scroll;
}

const ReviewFinding* Tfr_HasilPemeriksaan::FindingOf(QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    const QVariant v = item->data(0, FindingRole);
    // Must come before toInt(), which turns a heading's missing value into 0 and would make it
    // look like the first finding. The pointer returned leads into findings_ and is valid only as
    // long as this window.
    if (!v.isValid())
        return nullptr;
    const int i = v.toInt();
    return i >= 0 && i < findings_.size() ? &findings_[i] : nullptr;
}

void Tfr_HasilPemeriksaan::OpenCurrent() {
    const ReviewFinding* f = FindingOf(tv_temuan->currentItem());
    if (!f)
        return;
    try {
        // The key values let the form open on the finding's row. A KivuError is shown as a message
        // and this window stays open.
        OpenReportForm(f->kodeForm, periodStart_, periodEnd_, this, f->keyValues);
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
}

bool Tfr_HasilPemeriksaan::PreviewKey(QKeyEvent* event) {
    const int key = event->key();
    // Enter in the tree opens a finding or folds and unfolds a heading. It is reported as handled
    // even when no row is current; every other key, and Enter with the focus elsewhere, goes to
    // the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == tv_temuan) {
        if (FindingOf(tv_temuan->currentItem()))
            OpenCurrent();
        else if (QTreeWidgetItem* item = tv_temuan->currentItem())
            item->setExpanded(!item->isExpanded());
        return true;
    }
    return Tfr_template::PreviewKey(event);
}

} // namespace kivu
