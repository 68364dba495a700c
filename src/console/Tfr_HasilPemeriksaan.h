#pragma once

#include "forms/logic/WeekReview.h"
#include "ui/Tfr_template.h"

#include <QDate>
#include <QList>
#include <QMap>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kivu {

// "Hasil Pemeriksaan": the week's findings by form (double-click or Enter opens the form's list window on the
// row) and, on its Trends tab, the archived weeks beside this week.
class Tfr_HasilPemeriksaan : public Tfr_template {
    Q_OBJECT
public:
    // The forms whose list totals the Trends tab draws: the two ratios, the daily cash and the credit forms.
    static const QStringList& TrendForms();

    // Runs the review of the period and builds the window from it.
    Tfr_HasilPemeriksaan(const QDate& periodStart, const QDate& periodEnd, QWidget* parent = nullptr);
    // A window over a review that has run (Export All's, which read the rows while writing them): its kept
    // findings, its counts and its trends.
    Tfr_HasilPemeriksaan(WeekReview& review, const QList<ReviewFinding>& findings, const QDate& periodStart,
                         const QDate& periodEnd, QWidget* parent = nullptr);
    // A window over findings and trends already read.
    Tfr_HasilPemeriksaan(const QList<ReviewFinding>& findings, const QMap<QString, QList<WeekFigures>>& trends,
                         const QDate& periodStart, const QDate& periodEnd, QWidget* parent = nullptr);

    // The findings listed: the first ListLimit() of them.
    const QList<ReviewFinding>& Findings() const { return findings_; }
    // Everything found, listed or not.
    qlonglong FoundCount() const { return found_; }
    qlonglong SalahCount() const { return salah_; }
    static int ListLimit() { return 2000; }
    // The finding of a row of the list (nullptr for a form's heading row).
    const ReviewFinding* FindingOf(QTreeWidgetItem* item) const;
    // Opens the list window of the current finding's form on its row.
    void OpenCurrent();

    QLabel* lbl_ringkasan = nullptr;
    QLabel* lbl_persetujuan = nullptr; // the week's approval
    QLabel* lbl_jumlah_form = nullptr;
    QTabWidget* pc_periksa = nullptr;
    QTreeWidget* tv_temuan = nullptr;
    QWidget* ts_trends = nullptr;
    QPushButton* bt_close = nullptr;

protected:
    bool PreviewKey(QKeyEvent* event) override;

private:
    void build(const QMap<QString, QList<WeekFigures>>& trends);
    QWidget* buildTrends(const QMap<QString, QList<WeekFigures>>& trends);

    QList<ReviewFinding> findings_;
    qlonglong found_ = 0;
    qlonglong salah_ = 0;
    QString leftOut_;
    QDate periodStart_;
    QDate periodEnd_;
};

} // namespace kivu
