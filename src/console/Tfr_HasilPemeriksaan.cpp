#include "console/Tfr_HasilPemeriksaan.h"

#include "console/logic/WeekApproval.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "forms/framework/FormRegistry.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/FormDescriptor.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
constexpr int FindingRole = Qt::UserRole + 1;

QMap<QString, QList<WeekFigures>> readTrends(WeekReview& review) {
    QMap<QString, QList<WeekFigures>> trends;
    for (const QString& kodeForm : Tfr_HasilPemeriksaan::TrendForms())
        trends.insert(kodeForm, review.Trend(kodeForm));
    return trends;
}

QString trendTitle(const QString& kodeForm) {
    const CatalogForm* f = FindForm(kodeForm);
    const FormDescriptor* d = f ? f->descriptor : nullptr;
    if (!d)
        return kodeForm;
    if (kodeForm == "0901")
        return f->code + " Cash Ratio %";
    if (kodeForm == "1000")
        return f->code + " LDR %";
    return f->code + " " + d->totalLabel;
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
    QStringList labels;
    double low = 0, high = 0;
    for (int i = 0; i < weeks.size(); ++i) {
        const WeekFigures& w = weeks[i];
        line->append(i, w.total);
        if (w.marked)
            marked->append(i, w.total);
        labels << (w.kodeArsip.isEmpty() ? "ini" : w.tglLaporan.toString("dd/MM"));
        low = i == 0 ? w.total : qMin(low, w.total);
        high = i == 0 ? w.total : qMax(high, w.total);
    }
    chart->addSeries(line);
    chart->addSeries(marked);
    auto* x = new QBarCategoryAxis(chart);
    x->append(labels);
    // Thirteen weeks fit under a small chart only upright.
    QFont small = x->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    x->setLabelsFont(small);
    x->setLabelsAngle(-90);
    auto* y = new QValueAxis(chart);
    const double pad = high > low ? (high - low) * 0.1 : qMax(1.0, qAbs(high) * 0.1);
    y->setRange(low >= 0 ? qMax(0.0, low - pad) : low - pad, high + pad);
    y->setLabelFormat(high - low < 100 ? "%.2f" : "%.0f");
    y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(marked)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    auto* view = new QChartView(chart, parent);
    view->setObjectName("ch_" + kodeForm);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 200);
    return view;
}
} // namespace

const QStringList& Tfr_HasilPemeriksaan::TrendForms() {
    static const QStringList forms{"0901", "1000", "0011", "0000", "0001", "0002", "0003"};
    return forms;
}

Tfr_HasilPemeriksaan::Tfr_HasilPemeriksaan(const QDate& tglAwal, const QDate& perTgl, QWidget* parent)
    : Tfr_template(parent), tglAwal_(tglAwal), perTgl_(perTgl) {
    WeekReview review(tglAwal, perTgl);
    review.SetKeepLimit(ListLimit());
    findings_ = review.Run();
    found_ = review.FoundCount();
    salah_ = review.SalahCount();
    leftOut_ = review.LeftOutLine();
    build(readTrends(review));
}

Tfr_HasilPemeriksaan::Tfr_HasilPemeriksaan(WeekReview& review, const QList<ReviewFinding>& findings,
                                           const QDate& tglAwal, const QDate& perTgl, QWidget* parent)
    : Tfr_template(parent), findings_(findings), found_(review.FoundCount()), salah_(review.SalahCount()),
      leftOut_(review.LeftOutLine()), tglAwal_(tglAwal), perTgl_(perTgl) {
    build(readTrends(review));
}

Tfr_HasilPemeriksaan::Tfr_HasilPemeriksaan(const QList<ReviewFinding>& findings,
                                           const QMap<QString, QList<WeekFigures>>& trends, const QDate& tglAwal,
                                           const QDate& perTgl, QWidget* parent)
    : Tfr_template(parent), findings_(findings), found_(findings.size()), salah_(WeekReview::SalahCount(findings)),
      tglAwal_(tglAwal), perTgl_(perTgl) {
    build(trends);
}

void Tfr_HasilPemeriksaan::build(const QMap<QString, QList<WeekFigures>>& trends) {
    setObjectName("fr_HasilPemeriksaan");
    setWindowTitle("Hasil Pemeriksaan");
    auto* root = new QVBoxLayout(this);

    lbl_ringkasan = new QLabel(this);
    lbl_ringkasan->setObjectName("lbl_ringkasan");
    lbl_ringkasan->setText(findings_.isEmpty()
                               ? QString("Tidak ada temuan untuk periode %1 s/d %2.")
                                     .arg(tglAwal_.toString("dd/MM/yyyy"), perTgl_.toString("dd/MM/yyyy"))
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
    try {
        lbl_persetujuan->setText(WeekApproval::Status(perTgl_, false).Text());
    } catch (const KivuError& e) {
        lbl_persetujuan->setText(e.message());
    }
    root->addWidget(lbl_persetujuan);

    // The count per form, in kode_form order.
    QMap<QString, int> perForm; // of the listed findings
    for (const ReviewFinding& f : findings_)
        ++perForm[f.kodeForm];
    QStringList counts;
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
        QTreeWidgetItem*& heading = headings[f.kodeForm];
        if (!heading) {
            heading = new QTreeWidgetItem(tv_temuan,
                                          {f.form + " (" + QString::number(perForm.value(f.kodeForm)) + " temuan)"});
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
    if (auto* first = tv_temuan->topLevelItem(0); first && first->childCount() > 0)
        tv_temuan->setCurrentItem(first->child(0));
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
    auto* page = new QWidget(pc_periksa);
    page->setObjectName("ts_trends");
    auto* grid = new QGridLayout(page);
    auto* note = new QLabel("Dua belas minggu terakhir yang diarsip dan minggu ini (\"ini\"); titik merah: "
                            "perubahan melebihi batas",
                            page);
    note->setObjectName("lbl_trends");
    grid->addWidget(note, 0, 0, 1, 2);
    int n = 0;
    for (const QString& kodeForm : TrendForms()) {
        if (!trends.contains(kodeForm))
            continue;
        grid->addWidget(trendChart(kodeForm, trends.value(kodeForm), page), 1 + n / 2, n % 2);
        ++n;
    }
    return page;
}

const ReviewFinding* Tfr_HasilPemeriksaan::FindingOf(QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    const QVariant v = item->data(0, FindingRole);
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
        OpenReportForm(f->kodeForm, tglAwal_, perTgl_, this, f->keyValues);
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError("KIVU", e.message());
    }
}

bool Tfr_HasilPemeriksaan::PreviewKey(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == tv_temuan) {
        if (FindingOf(tv_temuan->currentItem()))
            OpenCurrent();
        else if (QTreeWidgetItem* item = tv_temuan->currentItem())
            item->setExpanded(!item->isExpanded());
        return true;
    }
    return Tfr_template::PreviewKey(event);
}
