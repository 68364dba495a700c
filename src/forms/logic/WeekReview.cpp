/*
 * Checks the report rows of one period against reference codes, customers, the entry dialog's
 * figures, the export file's rules and the archived weeks. A RowCheck takes each form's rows,
 * either streamed by CheckRows or fed by another reader that obtained it from FeedRows; a finished
 * feed leaves its findings in fed_ and its counts in now_, so Run need not read that table again.
 * The whole-table comparisons come after the row check because they use now_. Each finding first
 * passes admit, which counts it and decides whether it is kept, then goes to sink_ if one is set,
 * otherwise into the returned list.
 */
#include "forms/logic/WeekReview.h"

#include "forms/logic/EntryRules.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/FormStatements.h"

#include "core/DecimalText.h"
#include "core/TextUtils.h"
#include "db/RowStream.h"
#include "db/Tdm_bpr1.h"
#include "submission/SubmissionCheck.h"
#include "submission/SubmissionFormat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace kivu {

namespace {

QString ident(const QString& name) {
    return Tdm_bpr1::Ident(name);
}

// A code as the reference tables compare it: their collation ignores case and trailing blanks.
QString codeKey(const QString& code) {
    QString c = code.toUpper();
    // Only trailing spaces go: "ab1  " becomes "AB1", while a leading space or a trailing tab
    // stays part of the code.
    while (c.endsWith(' '))
        c.chop(1);
    return c;
}

// One row's values as the server sent them (the reader's memory, valid until its next row); texts and numbers
// are made from them only when a rule asks, once per row.
class RowValues {
public:
    // The stamps start at 0 and row_ at 1, so no text or number looks already made before its
    // first use.
    void Begin(int columns) {
        raw_.assign(size_t(columns), QByteArrayView());
        text_.resize(size_t(columns));
        number_.resize(size_t(columns));
        textRow_.assign(size_t(columns), 0);
        numberRow_.assign(size_t(columns), 0);
    }
    // Moving the row number on makes every cached text and number stale at once, without touching
    // the arrays. It must come before the Set calls of a row, or a value cached from the previous
    // row would be given for the new one.
    void Next() { ++row_; }
    void Set(int i, const char* data, qsizetype length) { raw_[size_t(i)] = QByteArrayView(data, length); }
    // NULL reads as an empty text and 0.
    void SetNull(int i) { raw_[size_t(i)] = QByteArrayView(); }

    QByteArrayView Raw(int i) const { return raw_[size_t(i)]; }
    const QString& Text(int i) const {
        if (textRow_[size_t(i)] != row_) {
            textRow_[size_t(i)] = row_;
            const QByteArrayView v = raw_[size_t(i)];
            text_[size_t(i)] = v.isNull() ? QString() : QString::fromUtf8(v);
        }
        return text_[size_t(i)];
    }
    double Number(int i) const {
        if (numberRow_[size_t(i)] != row_) {
            numberRow_[size_t(i)] = row_;
            const QByteArrayView v = raw_[size_t(i)];
            double d = 0;
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), d);
            // What from_chars does not take whole is read as the entry dialog reads it.
            if (v.isEmpty() || error != std::errc() || end != v.data() + v.size())
                d = Text(i).toDouble();
            number_[size_t(i)] = d;
        }
        return number_[size_t(i)];
    }
    // Only characters up to the space: what IsBlank calls blank.
    bool Blank(int i) const {
        // The cast matters where char is signed: the bytes of a non-ASCII letter would be negative
        // and count as blank. NULL and the empty text have no bytes and are blank too.
        for (const char c : raw_[size_t(i)])
            if (static_cast<unsigned char>(c) > 32)
                return false;
        return true;
    }
    QDate Date(int i) const {
        const QByteArrayView v = raw_[size_t(i)];
        // The usual form is read straight from the bytes: "2024-03-07" gives 2024, 3 and 7 from
        // offsets 0, 5 and 8. Ten digits-and-dashes that name no real day, such as "0000-00-00" or
        // "2024-02-30", give an invalid QDate, on which the date checks rely. Other shapes go
        // through the text.
        if (v.size() == 10 && v[4] == '-' && v[7] == '-') {
            int parts[3] = {0, 0, 0};
            const int from[3] = {0, 5, 8}, length[3] = {4, 2, 2};
            bool digits = true;
            for (int p = 0; p < 3; ++p)
                for (int k = from[p]; k < from[p] + length[p]; ++k) {
                    digits = digits && v[k] >= '0' && v[k] <= '9';
                    parts[p] = parts[p] * 10 + (v[k] - '0');
                }
            if (digits)
                return QDate(parts[0], parts[1], parts[2]);
        }
        return QDate::fromString(Text(i), Qt::ISODate);
    }

private:
    std::vector<QByteArrayView> raw_;
    // Filled on demand by the const readers, hence mutable; an entry is current only while its
    // stamp equals row_.
    mutable std::vector<QString> text_;
    mutable std::vector<double> number_;
    mutable std::vector<quint64> textRow_, numberRow_;
    quint64 row_ = 1;
};

// A stored row seen through the entry dialog's fields, so the dialog's own rules recompute its figures. What
// a rule sets is collected, never written back: each figure is checked against the stored values of its parts.
class RowFields : public EntryFieldAccess {
public:
    RowFields(const FormDescriptor& d, const RowValues& row) : d_(d), row_(row) {}

    void AddControl(const QString& control, int index) { controls_.push_back({control, index}); }
    // Must be called before the rules run on a new row, or a figure that only the previous row
    // produced would be compared with this row's stored value.
    void NextRow() { computed_.clear(); }
    const QList<QPair<QString, double>>& Computed() const { return computed_; }

    QString text(const QString& control) const override {
        const int i = index(control);
        return i < 0 ? QString() : row_.Text(i);
    }
    void setText(const QString&, const QString&) override {}
    double amount(const QString& control) const override {
        const int i = index(control);
        return i < 0 ? 0 : row_.Number(i);
    }
    // A stored amount counts as filled in even when it is NULL, which amount() gives as 0.
    bool amountIsEmpty(const QString&) const override { return false; }
    void setAmount(const QString& control, double value) override {
        // The last value a rule sets for a control wins, so a control set several times while the
        // rules run is compared once, with its final figure.
        for (auto& [c, v] : computed_)
            if (c == control) {
                v = value;
                return;
            }
        computed_ << qMakePair(control, value);
    }
    QDate date(const QString& control) const override {
        const int i = index(control);
        return i < 0 ? QDate() : row_.Date(i);
    }
    void setDate(const QString&, const QDate&) override {}
    QString hintOf(const QString& control) const override {
        const EntryField* f = d_.field(control);
        return f ? f->hint : control;
    }
    void focusBack(const QString&) override {}
    void markChanged() override {}

    // The rules ask by name many times a row: a short list compared by length first beats hashing the name.
    int index(const QString& control) const {
        for (const auto& [name, i] : controls_)
            if (name.size() == control.size() && name == control)
                return i;
        return -1;
    }

private:
    const FormDescriptor& d_;
    const RowValues& row_;
    std::vector<std::pair<QString, int>> controls_;
    QList<QPair<QString, double>> computed_;
};

// Text that is no ISO date is returned as it is, so that a finding shows the reader the bad value
// itself.
QString shownDate(const QString& iso) {
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString("dd/MM/yyyy") : iso;
}

QString percent(double v) {
    return QString::number(v, 'f', 1) + "%";
}

} // namespace

const QHash<QString, bool>& WeekReview::codesOf(const QString& refTable) {
    // Each reference table is read once and kept for the forms that follow.
    auto it = refCodes_.find(refTable);
    if (it != refCodes_.end())
        return it.value();
    QHash<QString, bool> codes;
    QSqlQuery q = dm_bpr1().Query("SELECT `sandi`, `selectable` FROM " + Tdm_bpr1::Table(refTable));
    while (q.next()) {
        bool& selectable = codes[codeKey(q.value(0).toString())];
        // Codes that differ only in case or trailing blanks share one entry, which is selectable
        // as soon as one of them is. A new entry starts as false.
        selectable = selectable || q.value(1).toInt() == 1;
    }
    return refCodes_.insert(refTable, codes).value();
}

const QSet<QString>& WeekReview::customers() {
    // Read on first demand, so a review without a customer field never loads the table. The
    // optional keeps "not read yet" apart from a table that is empty.
    if (!customers_) {
        QSet<QString> all;
        QSqlQuery q = dm_bpr1().Query("SELECT `NASABAH_ID` FROM " + Tdm_bpr1::Table("nasabah"));
        while (q.next())
            all.insert(codeKey(q.value(0).toString()));
        customers_ = std::move(all);
    }
    return *customers_;
}

double WeekReview::ChangeLimit() {
    // A negative limit_ means the parameter has not been read. "75%" gives 75; a text that is no
    // number, 0 or a negative value gives 50, so the limit is always above zero.
    if (limit_ < 0) {
        bool ok = false;
        const double v = dm_bpr1().ReadParameter(ChangeLimitParameter(), "50").trimmed().remove('%').toDouble(&ok);
        limit_ = ok && v > 0 ? v : 50;
    }
    return limit_;
}

QList<ReviewFinding> WeekReview::Run() {
    QList<ReviewFinding> all;
    for (const CatalogForm& f : FormCatalog()) {
        if (!f.descriptor)
            continue;
        // Rows already checked by a feed are not read again. Their findings passed admit while
        // they were fed, so they are added here without being counted a second time.
        const auto fed = fed_.constFind(f.kodeForm);
        all << (fed != fed_.constEnd() ? fed.value() : CheckRows(f.kodeForm, *f.descriptor));
        // lastWeeksRows and weekChange take this week's figures from now_, which CheckRows or the
        // end of a feed has filled by now; calling them before the row check would compare the
        // archive with an empty entry.
        for (const ReviewFinding& w :
             writtenTwins(f.kodeForm, f.code) + lastWeeksRows(f.kodeForm, f.code) + weekChange(f.kodeForm, f.code))
            if (admit(w.severity)) {
                if (sink_)
                    sink_(w);
                else
                    all << w;
            }
    }
    return all;
}

// The checks of one form's rows, whoever reads them.
class WeekReview::RowCheck : public ExportReview::FormRows {
public:
    // Resolves every column, control and rule of the form to an index once, so that the work per
    // row goes by number instead of by name. Reference codes and customers are loaded here too,
    // before the first row is checked.
    RowCheck(WeekReview& review, const QString& kodeForm, const FormDescriptor& d)
        : review_(review), kodeForm_(kodeForm), d_(d), names_(d.columnNames()), fields_(d, row_) {
        const CatalogForm* form = FindForm(kodeForm);
        formCode_ = form ? form->code : kodeForm;
        QHash<QString, int> columnIndex;
        for (int i = 0; i < names_.size(); ++i)
            columnIndex.insert(names_[i], i);
        for (const EntryField& f : d.fields) {
            const int i = columnIndex.value(f.column, -1);
            if (i < 0)
                continue;
            fields_.AddControl(f.control, i);
            // A required code field with a reference table gets its "kosong" finding from the code
            // check; the else below keeps it out of the required texts, where an empty value would
            // be told twice.
            if (f.kind == FieldKind::Code && !f.refTable.isEmpty()) {
                const QHash<QString, bool>& codes = review.codesOf(f.refTable);
                QHash<QByteArray, bool> asciiCodes;
                for (auto it = codes.constBegin(); it != codes.constEnd(); ++it)
                    asciiCodes.insert(it.key().toUtf8(), it.value());
                codeColumns_ << CodeColumn{i, f.column, f.refTable, f.label, f.required, &codes, asciiCodes};
            } else if (f.required && d.columns[i].type == ColumnType::Text)
                requiredColumns_ << qMakePair(i, f.label);
            if (f.kind == FieldKind::Amount)
                amountControls_ << f.control;
            // Read-only amounts are left out here, so the check for more than two decimals covers
            // only figures a user can type. They stay in amountControls_ for the recomputation.
            if (f.kind == FieldKind::Amount && !f.readOnly)
                typedAmounts_ << qMakePair(i, f.hint);
        }
        // customer_ and customers_ are set together: whoever has seen customer_ >= 0 may use the
        // pointer.
        for (const EntryField& f : d.fields)
            if (f.kind == FieldKind::Customer && columnIndex.contains(f.column)) {
                customer_ = columnIndex.value(f.column);
                customers_ = &review.customers();
            }
        // What Export All would refuse, and what the file would carry wrongly, as the file writes each column.
        const TableRules rules = RulesOfTable(d.table);
        for (int i = 0; i < names_.size(); ++i) {
            const ReportColumn& c = d.columns[i];
            const bool strip = rules.ruleOf(c.name) == ColumnRule::StripCode;
            if (c.type == ColumnType::Text)
                textColumns_ << qMakePair(i, strip);
            else if (c.type == ColumnType::Date && !d.keyColumns.contains(c.name))
                dateColumns_ << qMakePair(i, d.weekDates.contains(c.name));
            if (d.keyColumns.contains(c.name))
                writtenKeys_ << qMakePair(i, strip);
        }
        flag_ = columnIndex.value("flag_detail", -1);
        name_ = columnIndex.value(d.nameColumn, -1);
        reportDate_ = columnIndex.value(d.reportDateColumn, -1);
        // keyIndexes_ gets an entry even for a key column that was not found (-1), so that it
        // stays parallel to d.keyColumns; makeKey uses one position for both lists.
        for (const QString& k : d.keyColumns) {
            const int i = columnIndex.value(k, -1);
            keyIndexes_ << i;
            if (i >= 0 && d.columns[i].type == ColumnType::Date)
                dateKeys_ << i;
        }
        balance_ = columnIndex.value(d.balanceColumn, -1);
        total_ = columnIndex.value(d.totalColumn, -1);
        figures_ = (d.derive || d.figures) && !amountControls_.isEmpty();
        // The columns a check reads must be there; the others read as empty.
        needed_.assign(size_t(names_.size()), false);
        for (const auto& [i, strip] : textColumns_)
            needed_[size_t(i)] = true;
        for (const auto& [i, inWeek] : dateColumns_)
            needed_[size_t(i)] = true;
        for (int i : {flag_, name_, customer_})
            if (i >= 0)
                needed_[size_t(i)] = true;
        for (int i : keyIndexes_)
            if (i >= 0)
                needed_[size_t(i)] = true;
        for (const CodeColumn& c : codeColumns_)
            needed_[size_t(c.index)] = true;
        for (const auto& [i, label] : requiredColumns_)
            needed_[size_t(i)] = true;
        for (const auto& [i, hint] : typedAmounts_)
            needed_[size_t(i)] = true;
        for (int i : {balance_, total_})
            if (i >= 0)
                needed_[size_t(i)] = true;
        // The recomputation reads these amounts. Their controls were added to fields_ together
        // with a valid index, so index() cannot give -1 here.
        if (figures_)
            for (const QString& control : amountControls_)
                needed_[size_t(fields_.index(control))] = true;
        row_.Begin(int(names_.size()));
        week_.periodEnd = review.periodEnd_;
    }

    // Maps each descriptor column to the first reader column of that name, in any case and any
    // order. False means a column some check needs is absent, and the rows cannot be checked from
    // this reader. A column no check needs may be absent and then reads as NULL. Call it before
    // the first Check: until then at_ is empty and no value would be taken over.
    bool Bind(const QList<QString>& columnNames) override {
        at_.assign(size_t(names_.size()), -1);
        for (int i = 0; i < names_.size(); ++i) {
            for (int c = 0; c < columnNames.size() && at_[size_t(i)] < 0; ++c)
                if (columnNames[c].compare(names_[i], Qt::CaseInsensitive) == 0)
                    at_[size_t(i)] = c;
            if (needed_[size_t(i)] && at_[size_t(i)] < 0)
                return false;
        }
        return true;
    }

    void Check(const RowStream& row) override;

    // Only a feed that reaches this call counts: without it fed_ has no entry for the form, and
    // Run reads the table itself.
    void End() override {
        review_.now_.insert(kodeForm_, week_);
        review_.fed_.insert(kodeForm_, found_);
    }

    // The ending for rows read by CheckRows: the figures go to now_, but fed_ stays untouched, and
    // the findings are moved out, so call it once, after the last row.
    QList<ReviewFinding> TakeFound() {
        review_.now_.insert(kodeForm_, week_);
        return std::move(found_);
    }

private:
    struct CodeColumn {
        int index;
        QString column, refTable, label;
        bool required;
        const QHash<QString, bool>* codes;
        QHash<QByteArray, bool> asciiCodes; // the same codes as bytes, for a value in ASCII
    };
    // The reference table's word on a code: absent, not selectable (false) or selectable (true).
    std::optional<bool> lookUp(const CodeColumn& c, int i);

    void makeKey();
    void checkFile();
    void checkDates();
    void add(const QString& column, const QString& problem, ReviewFinding::Severity severity, ReviewFinding::Rule rule);

    WeekReview& review_;
    QString kodeForm_;
    QString formCode_;
    const FormDescriptor& d_;
    QStringList names_;
    // fields_ refers to this same object, so the dialog's rules see the current row as soon as
    // Check has set it.
    RowValues row_;
    RowFields fields_;
    QByteArray codeKey_;
    QList<CodeColumn> codeColumns_;
    QList<QPair<int, QString>> requiredColumns_; // index, label
    QList<QPair<int, QString>> typedAmounts_;    // index, hint
    QStringList amountControls_;
    QList<int> dateKeys_;
    QList<int> keyIndexes_;
    QList<QPair<int, bool>> textColumns_; // index, written through StripCode
    QList<QPair<int, bool>> dateColumns_; // index, the day lies in the report week
    QList<QPair<int, bool>> writtenKeys_; // the key columns, index and StripCode
    int flag_ = -1;
    int name_ = -1;
    int customer_ = -1;
    int reportDate_ = -1;
    const QSet<QString>* customers_ = nullptr;
    int balance_ = -1;
    int total_ = -1;
    bool figures_ = false;
    std::vector<bool> needed_;
    std::vector<int> at_; // the reader's column of each descriptor column
    QString key_;
    QVariantList keyValues_;
    bool keyMade_ = false;
    QList<ReviewFinding> found_;
    WeekFigures week_;
};

// The row's key as text and values, made only for a row with a finding.
void WeekReview::RowCheck::makeKey() {
    // Check clears the flag for each row; further findings of the same row share the key made for
    // the first.
    if (keyMade_)
        return;
    keyMade_ = true;
    QStringList keyParts;
    keyValues_.clear();
    for (int n = 0; n < keyIndexes_.size(); ++n) {
        const int i = keyIndexes_[n];
        if (i < 0)
            continue;
        // The text is for people and shows dates as dd/MM/yyyy; keyValues_ keeps a real QDate for
        // a date column.
        const QString& v = row_.Text(i);
        const bool isDate = d_.columns[i].type == ColumnType::Date;
        keyParts << d_.keyColumns[n] + " " + (isDate ? shownDate(v) : v);
        keyValues_ << (isDate ? QVariant(QDate::fromString(v, Qt::ISODate)) : QVariant(v));
    }
    key_ = keyParts.join(", ");
}

// The caller must have asked admit first; nothing is counted here. With a sink the finding leaves
// at once and found_ stays empty, so memory does not grow with the findings.
void WeekReview::RowCheck::add(const QString& column, const QString& problem, ReviewFinding::Severity severity,
                               ReviewFinding::Rule rule) {
    makeKey();
    ReviewFinding f{kodeForm_, formCode_, key_, keyValues_, column, problem, severity, rule};
    if (review_.sink_)
        review_.sink_(f);
    else
        found_ << f;
}

std::optional<bool> WeekReview::RowCheck::lookUp(const CodeColumn& c, int i) {
    const QByteArrayView raw = row_.Raw(i);
    // ASCII codes, the common case, are folded byte by byte and looked up without making a
    // QString. The folding has to match codeKey, which built the stored keys: "kr1 " becomes "KR1"
    // in both.
    if (std::all_of(raw.begin(), raw.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        // One buffer serves all rows, which avoids an allocation for each lookup.
        codeKey_.resize(0);
        qsizetype n = raw.size();
        while (n > 0 && raw[n - 1] == ' ')
            --n;
        for (qsizetype k = 0; k < n; ++k)
            codeKey_.append(raw[k] >= 'a' && raw[k] <= 'z' ? char(raw[k] - 'a' + 'A') : raw[k]);
        const auto it = c.asciiCodes.constFind(codeKey_);
        return it == c.asciiCodes.constEnd() ? std::nullopt : std::optional<bool>(it.value());
    }
    // Beyond ASCII, upper case needs the Unicode rules, so the lookup goes through the text.
    const auto it = c.codes->constFind(codeKey(row_.Text(i)));
    return it == c.codes->constEnd() ? std::nullopt : std::optional<bool>(it.value());
}

void WeekReview::RowCheck::Check(const RowStream& row) {
    using S = ReviewFinding::Severity;
    using R = ReviewFinding::Rule;
    // Comes before the values are set, so that nothing cached from the previous row survives. The
    // bytes are not copied: everything that needs them must happen before the reader moves on.
    row_.Next();
    for (size_t i = 0; i < at_.size(); ++i) {
        const int c = at_[i];
        if (c < 0 || row.IsNull(c))
            row_.SetNull(int(i));
        else
            row_.Set(int(i), row.Data(c), row.Length(c));
    }
    keyMade_ = false;
    ++week_.rows;
    // A NULL balance reads as 0, so its row counts as not listed. week_.rows counts all rows but
    // the total only listed ones, exactly as archived() sums the past weeks; change both together,
    // or the weekly comparison would mix two measures.
    const bool listed = balance_ < 0 || row_.Number(balance_) > 0;
    if (total_ >= 0 && listed)
        week_.total += row_.Number(total_);

    for (const CodeColumn& c : codeColumns_) {
        if (row_.Blank(c.index)) {
            // admit counts a finding by being called, whatever it answers. It therefore stands
            // last in each condition, after the test that proves the finding; moved forward it
            // would count rows that have nothing wrong.
            if (c.required && review_.admit(S::Salah))
                add(c.column, c.label + " kosong, kode wajib diisi", S::Salah, R::Code);
            continue;
        }
        const std::optional<bool> selectable = lookUp(c, c.index);
        // Only a code that was found and is selectable passes. An absent code and one that may not
        // be selected both go on, and are told apart below by whether the optional holds a value.
        if (selectable.value_or(false))
            continue;
        // The text of a finding is made only when it is kept; a week of bad imports counts millions.
        if (!review_.admit(S::Salah))
            continue;
        const QString& v = row_.Text(c.index);
        if (!selectable)
            add(c.column, "Kode \"" + v + "\" tidak ada di " + c.refTable, S::Salah, R::Code);
        else
            add(c.column, "Kode \"" + v + "\" tidak dapat dipilih di " + c.refTable, S::Salah, R::Code);
    }
    for (const auto& [i, label] : requiredColumns_)
        if (row_.Blank(i) && review_.admit(S::Salah))
            add(names_[i], label + " wajib diisi", S::Salah, R::Required);
    for (int i : dateKeys_) {
        const QDate day = row_.Date(i);
        // The report date's own rows are keyed on the week's end, not on any day of it.
        if (i == reportDate_) {
            // An invalid or NULL date differs from the period's end as well, so it needs no test
            // of its own.
            if (day != review_.periodEnd_ && review_.admit(S::Salah))
                add(names_[i],
                    "Tanggal " + shownDate(row_.Text(i)) + " bukan tanggal laporan " +
                        review_.periodEnd_.toString("dd/MM/yyyy"),
                    S::Salah, R::Date);
            continue;
        }
        if ((!day.isValid() || day < review_.periodStart_ || day > review_.periodEnd_) && review_.admit(S::Salah))
            add(names_[i],
                "Tanggal " + shownDate(row_.Text(i)) + " di luar periode " +
                    review_.periodStart_.toString("dd/MM/yyyy") + " s/d " + review_.periodEnd_.toString("dd/MM/yyyy"),
                S::Salah, R::Date);
    }
    // The entry dialog shows every decimal of such a figure; one with more than two is looked at before it leaves.
    for (const auto& [i, hint] : typedAmounts_) {
        const QByteArrayView raw = row_.Raw(i);
        const qsizetype point = raw.indexOf('.');
        // A cheap look at the bytes before any text is made: "12.34" has 3 bytes from the point on
        // and passes, "12.345" has 4 and is looked at closely. A number with an exponent hides its
        // decimals, so it always goes to DecimalPlaces, which has the last word.
        const bool suspect = (point >= 0 && raw.size() - point > 3) || raw.contains('e') || raw.contains('E');
        if (suspect && DecimalPlaces(row_.Text(i)) > 2 && review_.admit(S::PerluDicek))
            add(names_[i], hint + " " + FormSql::FormatExactAmount(row_.Number(i)) + " memiliki lebih dari 2 desimal",
                S::PerluDicek, R::Figure);
    }
    if (figures_) {
        fields_.NextRow();
        // Runs the dialog's rules once for each amount control, as if each had just been entered.
        // The rules keep reading stored values, because setAmount only collects.
        for (const QString& control : amountControls_) {
            if (d_.derive)
                d_.derive(fields_, control);
            if (d_.figures)
                d_.figures(fields_, control);
        }
        for (const auto& [control, expected] : fields_.Computed()) {
            const int i = fields_.index(control);
            // A rule may set a control that has no column in the table; there is no stored value
            // to compare it with.
            if (i < 0)
                continue;
            const double stored = row_.Number(i);
            // Half a cent of tolerance comes first: 10.124 against 10.126 is passed over although
            // the two print differently. The comparison of texts then lets 10.126 against 10.134
            // pass, since both print as 10.13.
            if (std::fabs(stored - expected) < 0.005)
                continue;
            // Told to the cent, as the file writes a ratio: two figures that print the same are not a difference.
            const QString storedText = FormSql::FormatAmount(stored);
            const QString expectedText = FormSql::FormatAmount(expected);
            if (storedText != expectedText && review_.admit(S::PerluDicek))
                add(names_[i], fields_.hintOf(control) + " " + storedText + ", seharusnya " + expectedText,
                    S::PerluDicek, R::Figure);
        }
    }
    // listed can be false only when the form has a balance column, so balance_ is a valid index
    // here.
    if (!listed && review_.admit(S::PerluDicek))
        add(d_.balanceColumn,
            "Baris tidak tampil di daftar (" + d_.balanceColumn + " " + FormSql::FormatAmount(row_.Number(balance_)) +
                ") tetapi ikut di-export",
            S::PerluDicek, R::Hidden);
    checkFile();
    checkDates();
    if (name_ >= 0 && row_.Blank(name_) && review_.admit(S::PerluDicek))
        add(names_[name_], "Nama debitur kosong", S::PerluDicek, R::Customer);
    if (customer_ >= 0 && !row_.Blank(customer_) && !customers_->contains(codeKey(row_.Text(customer_))) &&
        review_.admit(S::PerluDicek))
        add(names_[customer_], "No. CIF \"" + row_.Text(customer_) + "\" tidak ada di tabel nasabah", S::PerluDicek,
            R::Customer);
}

// What Export All would refuse or write wrongly: the flag, each value as written, an empty written key, two rows
// that meet in the file.
void WeekReview::RowCheck::checkFile() {
    using S = ReviewFinding::Severity;
    using R = ReviewFinding::Rule;
    if (flag_ >= 0) {
        const QByteArrayView flag = row_.Raw(flag_);
        // The flag must be exactly one byte: "d", "D " and NULL are all reported.
        if (!(flag.size() == 1 && flag[0] == 'D') && review_.admit(S::Salah))
            add(names_[flag_], "flag_detail \"" + row_.Text(flag_) + "\", seharusnya \"D\"", S::Salah, R::Flag);
    }
    for (const auto& [i, strip] : textColumns_) {
        // Printable ASCII without "|" is written as it is; only other bytes need a closer look.
        const QByteArrayView raw = row_.Raw(i);
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return c >= ' ' && c < 0x7f && c != '|'; }))
            continue;
        // The test is on the text as it will be written, so a character that StripCode removes
        // raises no finding.
        const QString written = strip ? StripCode(row_.Text(i)) : row_.Text(i);
        const QString problem = ValueProblem(written);
        if (!problem.isEmpty() && review_.admit(S::Salah))
            add(names_[i], "Nilai \"" + ShownValue(written) + "\" " + problem, S::Salah, R::Value);
    }
    for (const auto& [i, strip] : writtenKeys_) {
        const QByteArrayView raw = row_.Raw(i);
        // all_of is true for no bytes at all, so a NULL or empty key is caught here together with
        // one made up only of stripped characters.
        if (strip && std::all_of(raw.begin(), raw.end(), StrippedByte) && review_.admit(S::Salah))
            add(names_[i], "\"" + row_.Text(i) + "\" kosong di file setelah StripCode", S::Salah, R::Key);
    }
}

// A date the file writes must be one (not NULL nor the zero date 18991230); a top-up or a quality change lies in
// the report week.
void WeekReview::RowCheck::checkDates() {
    using S = ReviewFinding::Severity;
    using R = ReviewFinding::Rule;
    for (const auto& [i, inWeek] : dateColumns_) {
        const QDate day = row_.Date(i);
        // Day zero is a valid QDate and has to be named explicitly; NULL and "0000-00-00" already
        // arrive as invalid dates.
        if (!day.isValid() || day == QDate(1899, 12, 30)) {
            if (review_.admit(S::Salah))
                add(names_[i],
                    row_.Raw(i).isNull() ? QString("Tanggal kosong (di file 18991230)")
                                         : "Tanggal " + shownDate(row_.Text(i)) + " bukan tanggal (di file 18991230)",
                    S::Salah, R::Date);
            // A value that is no date gets this one finding; without the jump, day zero in a
            // column held to the week would also be reported as outside the period.
            continue;
        }
        if (inWeek && (day < review_.periodStart_ || day > review_.periodEnd_) && review_.admit(S::Salah))
            add(names_[i],
                "Tanggal " + day.toString("dd/MM/yyyy") + " di luar periode " +
                    review_.periodStart_.toString("dd/MM/yyyy") + " s/d " + review_.periodEnd_.toString("dd/MM/yyyy"),
                S::Salah, R::Date);
    }
}

QList<ReviewFinding> WeekReview::CheckRows(const QString& kodeForm, const FormDescriptor& d) {
    RowCheck check(*this, kodeForm, d);
    const QStringList names = d.columnNames();
    // Binding to the descriptor's own names cannot fail, so the result is not looked at. It relies
    // on FormSql::ColumnList naming the columns in the order of columnNames().
    check.Bind(names);
    RowStream rows("SELECT " + FormSql::ColumnList(d) + " FROM " + Tdm_bpr1::Table(d.table));
    while (rows.Next())
        check.Check(rows);
    return check.TakeFound();
}

// Null tells the reader that its rows are not checked: the form has no descriptor, or the table
// being read is not the form's own. The returned check refers to this review and stores its
// results here, so the review must outlive it.
std::unique_ptr<ExportReview::FormRows> WeekReview::FeedRows(const QString& kodeForm, const QString& table) {
    const FormDescriptor* d = DescriptorOf(kodeForm);
    if (!d || d->table.compare(table, Qt::CaseInsensitive) != 0)
        return nullptr;
    return std::make_unique<RowCheck>(*this, kodeForm, *d);
}

QList<WeekFigures> WeekReview::archived(const FormDescriptor& d, int weeks) {
    Tdm_bpr1& dm = dm_bpr1();
    QList<WeekFigures> list;
    QSqlQuery log = dm.Query("SELECT `kode_arsip`, `tgl_laporan` FROM " + Tdm_bpr1::Table("kivu_backup_log") +
                                 " WHERE `tgl_laporan` < ? ORDER BY `tgl_laporan` DESC LIMIT " + QString::number(weeks),
                             {periodEnd_});
    // The query gives the newest weeks first so that LIMIT keeps the latest ones; prepending turns
    // them round, and callers get the oldest first.
    while (log.next()) {
        WeekFigures w;
        w.kodeArsip = log.value(0).toString();
        w.periodEnd = log.value(1).toDate();
        list.prepend(w);
    }
    const QString archive = d.table + "_arsip";
    // Without a total column or an archive table the weeks are returned with just their code and
    // date filled in.
    if (list.isEmpty() || d.totalColumn.isEmpty() || !dm.TableExists(archive))
        return list;
    QStringList marks;
    QVariantList codes;
    for (const WeekFigures& w : list) {
        marks << "?";
        codes << w.kodeArsip;
    }
    // The same rule as in RowCheck::Check: without a balance column every row counts towards the
    // total.
    const QString listed = d.balanceColumn.isEmpty() ? "1" : ident(d.balanceColumn) + " > 0";
    QSqlQuery sums = dm.Query("SELECT `kode_arsip`, COUNT(*), SUM(CASE WHEN " + listed + " THEN " +
                                  ident(d.totalColumn) + " ELSE 0 END) FROM " + Tdm_bpr1::Table(archive) +
                                  " WHERE `kode_arsip` IN (" + marks.join(", ") + ") GROUP BY `kode_arsip`",
                              codes);
    // An archived week without rows for this form has no group in the result, so its entry keeps
    // its initial figures.
    while (sums.next())
        for (WeekFigures& w : list)
            if (w.kodeArsip == sums.value(0).toString()) {
                w.rows = sums.value(1).toLongLong();
                w.total = sums.value(2).toDouble();
            }
    return list;
}

QList<WeekFigures> WeekReview::Trend(const QString& kodeForm, int weeks) {
    const FormDescriptor* d = DescriptorOf(kodeForm);
    if (!d)
        return {};
    // Called for the figures it leaves in now_; the findings it returns are not used.
    if (!now_.contains(kodeForm))
        CheckRows(kodeForm, *d);
    QList<WeekFigures> list = archived(*d, weeks);
    list << now_.value(kodeForm);
    const double limit = ChangeLimit();
    // The oldest week has nothing before it and is never marked, so the loop starts at 1. With a
    // limit of 50, a total going from 200 to 320 changes by 60 % and is marked. After a total of 0
    // no percentage exists, and the test on it is skipped to avoid dividing by zero.
    for (int i = 1; i < list.size(); ++i) {
        const WeekFigures& before = list[i - 1];
        WeekFigures& w = list[i];
        w.marked = (w.rows == 0 && before.rows > 0) ||
                   (before.total != 0 && std::fabs(w.total - before.total) / std::fabs(before.total) * 100 > limit);
    }
    return list;
}

QList<ReviewFinding> WeekReview::weekChange(const QString& kodeForm, const QString& form) {
    const FormDescriptor* d = DescriptorOf(kodeForm);
    if (!d)
        return {};
    const QList<WeekFigures> last = archived(*d, 1);
    if (last.isEmpty())
        return {};
    const WeekFigures& then = last.first();
    const WeekFigures now = now_.value(kodeForm);
    const QString week = "minggu " + then.periodEnd.toString("dd/MM/yyyy") + " (arsip " + then.kodeArsip + ")";
    ReviewFinding f{
        kodeForm, form, {}, {}, d->totalColumn, {}, ReviewFinding::Severity::PerluDicek, ReviewFinding::Rule::Week};
    // A form that has become empty is told in these words alone; going on would report the same
    // loss again as a fall of 100 %.
    if (now.rows == 0 && then.rows > 0) {
        f.problem = "Form kosong minggu ini, " + week + " " + QString::number(then.rows) + " baris";
        return {f};
    }
    if (then.total == 0)
        return {};
    // Dividing by the absolute value keeps the sign meaningful for negative totals: from -100 to
    // -50 is +50 %. A change exactly at the limit is still accepted.
    const double change = (now.total - then.total) / std::fabs(then.total) * 100;
    if (std::fabs(change) <= ChangeLimit())
        return {};
    f.problem = d->totalLabel + " berubah " + (change > 0 ? "+" : "") + percent(change) + " dari " + week + ": " +
                FormSql::FormatAmount(then.total) + " menjadi " + FormSql::FormatAmount(now.total) + " (batas " +
                percent(ChangeLimit()) + ")";
    return {f};
}

QList<ReviewFinding> WeekReview::writtenTwins(const QString& kodeForm, const QString& form) {
    const FormDescriptor* d = DescriptorOf(kodeForm);
    if (!d)
        return {};
    const TableRules rules = RulesOfTable(d->table);
    QStringList written;
    QString account;
    for (const QString& k : d->keyColumns) {
        // The first stripped key column serves as the account by which findings name the rows.
        // Stripped keys are grouped as BINARY, so only values with identical bytes meet; the
        // collation would also join those that differ merely in case.
        const bool strip = rules.ruleOf(k) == ColumnRule::StripCode;
        if (strip && account.isEmpty())
            account = k;
        written << (strip ? "CAST(" + StripCodeSql(ident(k)) + " AS BINARY)" : ident(k));
    }
    if (account.isEmpty()) // the table's unique key keeps every other key apart in the file too
        return {};
    // Grouped by the server: the review's memory does not grow with the rows. Each row after the first of its group
    // is told; a key empty once written is told on its row already.
    QSqlQuery q = dm_bpr1().Query("SELECT GROUP_CONCAT(" + ident(account) + " ORDER BY " + ident(account) +
                                  " SEPARATOR '\n'), MIN(" + written.join("), MIN(") + ") FROM " +
                                  Tdm_bpr1::Table(d->table) + " WHERE " + StripCodeSql(ident(account)) +
                                  " <> '' GROUP BY " + written.join(", ") + " HAVING COUNT(*) > 1");
    QList<ReviewFinding> found;
    while (q.next()) {
        // Column 0 holds the group's accounts in order, one to a line, and the columns after it
        // hold the key as written. Three accounts A, B and C with one written key give two
        // findings, B against A and C against A.
        const QStringList rows = q.value(0).toString().split('\n');
        QStringList key;
        for (int i = 1; i < q.record().count(); ++i)
            key << QString::fromUtf8(q.value(i).toByteArray());
        for (qsizetype r = 1; r < rows.size(); ++r)
            found << ReviewFinding{kodeForm,
                                   form,
                                   account + " " + rows[r],
                                   {rows[r]},
                                   account,
                                   "Kunci di file \"" + key.join(", ") + "\" sama dengan baris " + account + " " +
                                       rows.first() + ": dua baris untuk satu rekening",
                                   ReviewFinding::Severity::Salah,
                                   ReviewFinding::Rule::Key};
    }
    return found;
}

QList<ReviewFinding> WeekReview::lastWeeksRows(const QString& kodeForm, const QString& form) {
    const FormDescriptor* d = DescriptorOf(kodeForm);
    // Forms with dates tied to the period are left out: last week's rows would already fail the
    // date checks row by row.
    if (!d || !d->weekDates.isEmpty() || !d->reportDateColumn.isEmpty())
        return {};
    for (const QString& k : d->keyColumns)
        if (const ReportColumn* c = d->column(k); c && c->type == ColumnType::Date)
            return {}; // its days are held to the week row by row
    const qlonglong rows = now_.value(kodeForm).rows;
    if (rows == 0)
        return {};
    const QList<WeekFigures> last = archived(*d, 1);
    // Differing counts settle the question without the costly comparison of all columns.
    if (last.isEmpty() || last.first().rows != rows)
        return {};
    // Both hold `rows` distinct rows (the report table's unique key): the union is as large only when they are equal.
    const QString columns = FormSql::ColumnList(*d);
    const QString together = dm_bpr1().QueryScalar(
        "SELECT COUNT(*) FROM (SELECT " + columns + " FROM " + Tdm_bpr1::Table(d->table) + " UNION SELECT " + columns +
            " FROM " + Tdm_bpr1::Table(d->table + "_arsip") + " WHERE `kode_arsip` = ?) u",
        {last.first().kodeArsip});
    // With 100 rows on each side, equal sets give a union of 100, while a single changed amount
    // makes it 101.
    if (together.toLongLong() != rows)
        return {};
    return {ReviewFinding{kodeForm,
                          form,
                          {},
                          {},
                          d->keyColumns.value(0),
                          "Semua " + QString::number(rows) + " baris sama dengan minggu " +
                              last.first().periodEnd.toString("dd/MM/yyyy") + " (arsip " + last.first().kodeArsip +
                              "): baris minggu lalu, belum diisi untuk periode ini",
                          ReviewFinding::Severity::Salah,
                          ReviewFinding::Rule::Week}};
}

bool WeekReview::admit(ReviewFinding::Severity severity) {
    // Both counters move before the limit is looked at, so they also cover findings that are not
    // kept. A keepLimit_ of 0 or less keeps everything; with a limit of 500 the 501st finding is
    // counted and answered with false.
    ++found_;
    salah_ += severity == ReviewFinding::Severity::Salah;
    if (keepLimit_ > 0 && kept_ >= keepLimit_)
        return false;
    ++kept_;
    return true;
}

QString WeekReview::LeftOutLine() const {
    if (found_ <= kept_)
        return {};
    // With 730 found and 500 kept, the line speaks of 230 more.
    return "... dan " + QString::number(found_ - kept_) + " temuan lainnya (semuanya: kivu-cli check)";
}

int WeekReview::SalahCount(const QList<ReviewFinding>& findings) {
    // Counts only what the given list holds, whereas salah_ also includes findings left out by the
    // limit.
    int n = 0;
    for (const ReviewFinding& f : findings)
        n += f.severity == ReviewFinding::Severity::Salah;
    return n;
}

QString WeekReview::ExportQuestion(qlonglong salah) {
    return "Ada " + QString::number(salah) + " temuan yang akan ditolak OJK. Tetap export ?";
}

QString WeekReview::Line(const ReviewFinding& f) {
    // A TAB or a line break inside a value would split the finding's line: written as \t, \n, \r (and \ as \\).
    QStringList fields{f.form, f.key.isEmpty() ? QString("-") : f.key, f.column, f.SeverityText(), f.problem};
    for (QString& field : fields)
        field.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return fields.join('\t');
}

QString WeekReview::Json(const ReviewFinding& f) {
    QJsonObject o{{"form", f.form},     {"kode_form", f.kodeForm},      {"key", f.key},
                  {"column", f.column}, {"severity", f.SeverityText()}, {"problem", f.problem}};
    // QJsonDocument escapes the values itself, so they go in unchanged, and the compact form keeps
    // each finding on one line.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace kivu
