#pragma once

#include "submission/ExportReview.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace kivu {

struct FormDescriptor;

// What is wrong with one row (or a form as a whole) of the week about to be exported.
struct ReviewFinding {
    enum class Severity {
        Salah,     // the regulator's upload would refuse it
        PerluDicek // a figure to look at before it leaves
    };
    enum class Rule {
        Code,
        Required,
        Figure,
        Hidden,
        Date,
        Week,
        Flag,     // flag_detail other than "D"
        Key,      // a key empty once written, or two rows with one key in the file
        Value,    // a value that would corrupt the file (what Export All refuses)
        Customer, // a debtor without a name, a customer number the core does not hold
    };

    QString kodeForm;       // registry code
    QString form;           // form code with its suffix, as the catalogue names it
    QString key;            // the row's key as the clerk reads it; empty for the form as a whole
    QVariantList keyValues; // the key in the list window's terms (table order of the key columns)
    QString column;
    QString problem; // Indonesian
    Severity severity = Severity::Salah;
    Rule rule = Rule::Code;

    QString SeverityText() const { return severity == Severity::Salah ? "salah" : "perlu dicek"; }
};

// One week of a form as its list window sums it: the rows and the total of its total column.
struct WeekFigures {
    QString kodeArsip; // ddMMyyyy; empty for the week being prepared
    QDate periodEnd;
    qlonglong rows = 0;
    double total = 0;
    bool marked = false; // the change from the week before is beyond the allowed share
};

// The week's check before export, over the form descriptors: the code, required and date columns, the figures
// that follow from other columns, rows the list window hides, and the week beside the archived weeks.
// It reads and never writes a report row. Database errors raise.
class WeekReview : public ExportReview {
public:
    WeekReview(const QDate& periodStart, const QDate& periodEnd) : periodStart_(periodStart), periodEnd_(periodEnd) {}

    // Every finding over all forms, in kode_form order, rows in the order the server sends them (the first
    // KeepLimit of them; the counts below cover all).
    QList<ReviewFinding> Run();
    // How many findings Run and CheckRows keep (0: all); a week of bad imports can hold millions.
    void SetKeepLimit(int limit) { keepLimit_ = limit; }
    // Each finding goes to the sink as it is found instead of being kept (the memory stays that of one row).
    void SetSink(const std::function<void(const ReviewFinding&)>& sink) { sink_ = sink; }
    // Everything found since the review was made, kept or not.
    qlonglong FoundCount() const { return found_; }
    qlonglong SalahCount() const { return salah_; }
    // The findings of one form's rows (codes, required fields, figures, hidden rows, dates); also fills the
    // week's figures of the form.
    QList<ReviewFinding> CheckRows(const QString& kodeForm, const FormDescriptor& d);

    // The row checks of one form fed by Export All as it writes them; Run then takes the form's findings and
    // figures from them instead of reading the rows again. Null when the form has no descriptor or the
    // descriptor reads another table. Reads the reference codes the checks need now.
    std::unique_ptr<FormRows> FeedRows(const QString& kodeForm, const QString& table) override;

    // The archived weeks (oldest first, at most `weeks` before the report date) and this week of each form, as
    // read by the last Run (or read now for a form Run has not seen).
    QList<WeekFigures> Trend(const QString& kodeForm, int weeks = 12);

    // The share of change (percent) beyond which a week's total is worth a look: KIVU_BATAS_PERUBAHAN, 50.
    double ChangeLimit();
    static QString ChangeLimitParameter() { return "KIVU_BATAS_PERUBAHAN"; }

    static int SalahCount(const QList<ReviewFinding>& findings);
    // The line after the kept findings when some were left out ("... dan N temuan lainnya"); empty otherwise.
    QString LeftOutLine() const;
    // "Ada N temuan yang akan ditolak OJK. Tetap export ?"
    static QString ExportQuestion(qlonglong salah);
    // One line per finding: form, key, column, severity, problem (tab-separated).
    static QString Line(const ReviewFinding& f);
    // One JSON object per finding (one line each).
    static QString Json(const ReviewFinding& f);

private:
    class RowCheck;
    friend class RowCheck;
    QList<ReviewFinding> weekChange(const QString& kodeForm, const QString& form);
    // Rows whose keys differ in the table but are one key as the file writes it (StripCode): each after the first.
    QList<ReviewFinding> writtenTwins(const QString& kodeForm, const QString& form);
    // A form without a date of the week whose rows are all last archived week's: its fill found nothing this week.
    QList<ReviewFinding> lastWeeksRows(const QString& kodeForm, const QString& form);
    // The archived weeks of the report table, oldest first.
    QList<WeekFigures> archived(const FormDescriptor& d, int weeks);
    const QHash<QString, bool>& codesOf(const QString& refTable);
    // The core's customer numbers (upper case, as the server compares them).
    const QSet<QString>& customers();

    // Counts a finding; true when it is kept.
    bool admit(ReviewFinding::Severity severity);

    std::function<void(const ReviewFinding&)> sink_;
    int keepLimit_ = 0;
    qlonglong found_ = 0;
    qlonglong salah_ = 0;
    qlonglong kept_ = 0;
    QDate periodStart_;
    QDate periodEnd_;
    double limit_ = -1;
    QHash<QString, QHash<QString, bool>> refCodes_; // code (upper case) -> selectable, per reference table
    std::optional<QSet<QString>> customers_;
    QMap<QString, WeekFigures> now_;          // per kode_form
    QMap<QString, QList<ReviewFinding>> fed_; // per kode_form: findings of rows fed from outside
};

} // namespace kivu
