#include "forms/logic/WeekReview.h"

#include "forms/logic/EntryRules.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/FormStatements.h"

#include "core/TextUtils.h"
#include "db/RowStream.h"
#include "db/Tdm_bpr1.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <cmath>
#include <vector>

namespace {

QString ident(const QString& name) {
    return Tdm_bpr1::Ident(name);
}

// A code as the reference tables compare it: their collation ignores case and trailing blanks.
QString codeKey(const QString& code) {
    QString c = code.toUpper();
    while (c.endsWith(' '))
        c.chop(1);
    return c;
}

// A stored row seen through the entry dialog's fields, so the dialog's own rules recompute its figures. What
// a rule sets is collected, never written back: each figure is checked against the stored values of its parts.
class RowFields : public EntryFieldAccess {
public:
    RowFields(const FormDescriptor& d, const QHash<QString, int>& indexOf) : d_(d), indexOf_(indexOf) {}

    void SetRow(const std::vector<QString>* values) {
        values_ = values;
        computed_.clear();
    }
    const QList<QPair<QString, double>>& Computed() const { return computed_; }

    QString text(const QString& control) const override {
        const int i = index(control);
        return i < 0 ? QString() : (*values_)[size_t(i)];
    }
    void setText(const QString&, const QString&) override {}
    double amount(const QString& control) const override { return text(control).toDouble(); }
    bool amountIsEmpty(const QString&) const override { return false; }
    void setAmount(const QString& control, double value) override {
        for (auto& [c, v] : computed_)
            if (c == control) {
                v = value;
                return;
            }
        computed_ << qMakePair(control, value);
    }
    QDate date(const QString& control) const override { return QDate::fromString(text(control), Qt::ISODate); }
    void setDate(const QString&, const QDate&) override {}
    QString hintOf(const QString& control) const override {
        const EntryField* f = d_.field(control);
        return f ? f->hint : control;
    }
    void focusBack(const QString&) override {}
    void markChanged() override {}

    int index(const QString& control) const {
        const auto it = indexOf_.constFind(control);
        return it == indexOf_.constEnd() ? -1 : it.value();
    }

private:
    const FormDescriptor& d_;
    const QHash<QString, int>& indexOf_;
    const std::vector<QString>* values_ = nullptr;
    QList<QPair<QString, double>> computed_;
};

QString shownDate(const QString& iso) {
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString("dd/MM/yyyy") : iso;
}

QString percent(double v) {
    return QString::number(v, 'f', 1) + "%";
}

} // namespace

const QHash<QString, bool>& WeekReview::codesOf(const QString& refTable) {
    auto it = refCodes_.find(refTable);
    if (it != refCodes_.end())
        return it.value();
    QHash<QString, bool> codes;
    QSqlQuery q = dm_bpr1().Query("SELECT `sandi`, `selectable` FROM " + Tdm_bpr1::Table(refTable));
    while (q.next()) {
        bool& selectable = codes[codeKey(q.value(0).toString())];
        selectable = selectable || q.value(1).toInt() == 1;
    }
    return refCodes_.insert(refTable, codes).value();
}

double WeekReview::ChangeLimit() {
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
        all << CheckRows(f.kodeForm, *f.descriptor);
        for (const ReviewFinding& w : weekChange(f.kodeForm, f.code))
            if (admit(w.severity)) {
                if (sink_)
                    sink_(w);
                else
                    all << w;
            }
    }
    return all;
}

QList<ReviewFinding> WeekReview::CheckRows(const QString& kodeForm, const FormDescriptor& d) {
    const CatalogForm* form = FindForm(kodeForm);
    const QString formCode = form ? form->code : kodeForm;
    const QStringList names = d.columnNames();
    QHash<QString, int> columnIndex;
    for (int i = 0; i < names.size(); ++i)
        columnIndex.insert(names[i], i);

    // What each column is checked for, from the dialog's fields.
    struct CodeColumn {
        int index;
        QString column, refTable, label;
        bool required;
        const QHash<QString, bool>* codes;
    };
    QList<CodeColumn> codeColumns;
    QList<QPair<int, QString>> requiredColumns; // index, label
    QHash<QString, int> controlIndex;           // amount and text controls -> column index
    QStringList amountControls;
    for (const EntryField& f : d.fields) {
        const int i = columnIndex.value(f.column, -1);
        if (i < 0)
            continue;
        controlIndex.insert(f.control, i);
        if (f.kind == FieldKind::Code && !f.refTable.isEmpty())
            codeColumns << CodeColumn{i, f.column, f.refTable, f.label, f.required, &codesOf(f.refTable)};
        else if (f.required && d.columns[i].type == ColumnType::Text)
            requiredColumns << qMakePair(i, f.label);
        if (f.kind == FieldKind::Amount)
            amountControls << f.control;
    }
    QList<int> dateKeys;
    QList<int> keyIndexes;
    for (const QString& k : d.keyColumns) {
        const int i = columnIndex.value(k, -1);
        keyIndexes << i;
        if (i >= 0 && d.columns[i].type == ColumnType::Date)
            dateKeys << i;
    }
    const int balance = columnIndex.value(d.balanceColumn, -1);
    const int total = columnIndex.value(d.totalColumn, -1);
    const bool figures = (d.derive || d.figures) && !amountControls.isEmpty();
    RowFields fields(d, controlIndex);
    // Only the columns a rule reads are turned into text.
    std::vector<bool> needed(size_t(names.size()), false);
    for (int i : keyIndexes)
        if (i >= 0)
            needed[size_t(i)] = true;
    for (const CodeColumn& c : codeColumns)
        needed[size_t(c.index)] = true;
    for (const auto& [i, label] : requiredColumns)
        needed[size_t(i)] = true;
    for (int i : {balance, total})
        if (i >= 0)
            needed[size_t(i)] = true;
    if (figures)
        for (const QString& control : amountControls)
            needed[size_t(controlIndex.value(control))] = true;

    QList<ReviewFinding> found;
    WeekFigures week;
    week.tglLaporan = perTgl_;
    std::vector<QString> values(size_t(names.size()));
    QString key;
    QVariantList keyValues;
    bool keyMade = false;
    // The row's key as text and values, made only for a row with a finding.
    auto makeKey = [&] {
        if (keyMade)
            return;
        keyMade = true;
        QStringList keyParts;
        keyValues.clear();
        for (int n = 0; n < keyIndexes.size(); ++n) {
            const int i = keyIndexes[n];
            if (i < 0)
                continue;
            const QString& v = values[size_t(i)];
            const bool isDate = d.columns[i].type == ColumnType::Date;
            keyParts << d.keyColumns[n] + " " + (isDate ? shownDate(v) : v);
            keyValues << (isDate ? QVariant(QDate::fromString(v, Qt::ISODate)) : QVariant(v));
        }
        key = keyParts.join(", ");
    };
    auto add = [&](const QString& column, const QString& problem, ReviewFinding::Severity severity,
                   ReviewFinding::Rule rule) {
        if (!admit(severity))
            return;
        makeKey();
        ReviewFinding f{kodeForm, formCode, key, keyValues, column, problem, severity, rule};
        if (sink_)
            sink_(f);
        else
            found << f;
    };
    using S = ReviewFinding::Severity;
    using R = ReviewFinding::Rule;

    RowStream rows("SELECT " + FormSql::ColumnList(d) + " FROM " + Tdm_bpr1::Table(d.table));
    while (rows.Next()) {
        for (size_t i = 0; i < values.size(); ++i)
            if (needed[i])
                values[i] = rows.IsNull(int(i)) ? QString() : QString::fromUtf8(rows.Data(int(i)), rows.Length(int(i)));
        keyMade = false;
        ++week.rows;
        const bool listed = balance < 0 || values[size_t(balance)].toDouble() > 0;
        if (total >= 0 && listed)
            week.total += values[size_t(total)].toDouble();

        for (const CodeColumn& c : codeColumns) {
            const QString& v = values[size_t(c.index)];
            if (IsBlank(v)) {
                if (c.required)
                    add(c.column, c.label + " kosong, kode wajib diisi", S::Salah, R::Code);
                continue;
            }
            const auto it = c.codes->constFind(codeKey(v));
            if (it == c.codes->constEnd())
                add(c.column, "Kode \"" + v + "\" tidak ada di " + c.refTable, S::Salah, R::Code);
            else if (!it.value())
                add(c.column, "Kode \"" + v + "\" tidak dapat dipilih di " + c.refTable, S::Salah, R::Code);
        }
        for (const auto& [i, label] : requiredColumns)
            if (IsBlank(values[size_t(i)]))
                add(names[i], label + " wajib diisi", S::Salah, R::Required);
        for (int i : dateKeys) {
            const QDate day = QDate::fromString(values[size_t(i)], Qt::ISODate);
            if (!day.isValid() || day < tglAwal_ || day > perTgl_)
                add(names[i],
                    "Tanggal " + shownDate(values[size_t(i)]) + " di luar periode " + tglAwal_.toString("dd/MM/yyyy") +
                        " s/d " + perTgl_.toString("dd/MM/yyyy"),
                    S::Salah, R::Date);
        }
        if (figures) {
            fields.SetRow(&values);
            for (const QString& control : amountControls) {
                if (d.derive)
                    d.derive(fields, control);
                if (d.figures)
                    d.figures(fields, control);
            }
            for (const auto& [control, expected] : fields.Computed()) {
                const int i = fields.index(control);
                if (i < 0)
                    continue;
                const double stored = values[size_t(i)].toDouble();
                if (std::fabs(stored - expected) >= 0.005)
                    add(names[i],
                        fields.hintOf(control) + " " + FormSql::FormatAmount(stored) + ", seharusnya " +
                            FormSql::FormatAmount(expected),
                        S::PerluDicek, R::Figure);
            }
        }
        if (!listed)
            add(d.balanceColumn,
                "Baris tidak tampil di daftar (" + d.balanceColumn + " " +
                    FormSql::FormatAmount(values[size_t(balance)].toDouble()) + ") tetapi ikut di-export",
                S::PerluDicek, R::Hidden);
    }
    now_.insert(kodeForm, week);
    return found;
}

QList<WeekFigures> WeekReview::archived(const FormDescriptor& d, int weeks) {
    Tdm_bpr1& dm = dm_bpr1();
    QList<WeekFigures> list;
    QSqlQuery log = dm.Query("SELECT `kode_arsip`, `tgl_laporan` FROM " + Tdm_bpr1::Table("kivu_backup_log") +
                                 " WHERE `tgl_laporan` < ? ORDER BY `tgl_laporan` DESC LIMIT " + QString::number(weeks),
                             {perTgl_});
    while (log.next()) {
        WeekFigures w;
        w.kodeArsip = log.value(0).toString();
        w.tglLaporan = log.value(1).toDate();
        list.prepend(w);
    }
    const QString archive = d.table + "_arsip";
    if (list.isEmpty() || d.totalColumn.isEmpty() || !dm.TableExists(archive))
        return list;
    QStringList marks;
    QVariantList codes;
    for (const WeekFigures& w : list) {
        marks << "?";
        codes << w.kodeArsip;
    }
    const QString listed = d.balanceColumn.isEmpty() ? "1" : ident(d.balanceColumn) + " > 0";
    QSqlQuery sums = dm.Query("SELECT `kode_arsip`, COUNT(*), SUM(CASE WHEN " + listed + " THEN " +
                                  ident(d.totalColumn) + " ELSE 0 END) FROM " + Tdm_bpr1::Table(archive) +
                                  " WHERE `kode_arsip` IN (" + marks.join(", ") + ") GROUP BY `kode_arsip`",
                              codes);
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
    if (!now_.contains(kodeForm))
        CheckRows(kodeForm, *d);
    QList<WeekFigures> list = archived(*d, weeks);
    list << now_.value(kodeForm);
    const double limit = ChangeLimit();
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
    const QString week = "minggu " + then.tglLaporan.toString("dd/MM/yyyy") + " (arsip " + then.kodeArsip + ")";
    ReviewFinding f{
        kodeForm, form, {}, {}, d->totalColumn, {}, ReviewFinding::Severity::PerluDicek, ReviewFinding::Rule::Week};
    if (now.rows == 0 && then.rows > 0) {
        f.problem = "Form kosong minggu ini, " + week + " " + QString::number(then.rows) + " baris";
        return {f};
    }
    if (then.total == 0)
        return {};
    const double change = (now.total - then.total) / std::fabs(then.total) * 100;
    if (std::fabs(change) <= ChangeLimit())
        return {};
    f.problem = d->totalLabel + " berubah " + (change > 0 ? "+" : "") + percent(change) + " dari " + week + ": " +
                FormSql::FormatAmount(then.total) + " menjadi " + FormSql::FormatAmount(now.total) + " (batas " +
                percent(ChangeLimit()) + ")";
    return {f};
}

bool WeekReview::admit(ReviewFinding::Severity severity) {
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
    return "... dan " + QString::number(found_ - kept_) + " temuan lainnya (semuanya: kivu-cli check)";
}

int WeekReview::SalahCount(const QList<ReviewFinding>& findings) {
    int n = 0;
    for (const ReviewFinding& f : findings)
        n += f.severity == ReviewFinding::Severity::Salah;
    return n;
}

QString WeekReview::ExportQuestion(qlonglong salah) {
    return "Ada " + QString::number(salah) + " temuan yang akan ditolak OJK. Tetap export ?";
}

QString WeekReview::Line(const ReviewFinding& f) {
    return QStringList{f.form, f.key.isEmpty() ? QString("-") : f.key, f.column, f.SeverityText(), f.problem}.join(
        '\t');
}

QString WeekReview::Json(const ReviewFinding& f) {
    QJsonObject o{{"form", f.form},     {"kode_form", f.kodeForm},      {"key", f.key},
                  {"column", f.column}, {"severity", f.SeverityText()}, {"problem", f.problem}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
