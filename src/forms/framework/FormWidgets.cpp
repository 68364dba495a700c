#include "forms/framework/FormWidgets.h"

#include "forms/framework/KeysetQueryModel.h"
#include "forms/logic/FormStatements.h"
#include "ui/Tfr_template.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QWheelEvent>

namespace {
// The typed text without its grouping; "" for an empty box.
QString plainNumber(const QString& text) {
    QString t = text;
    t.remove(',');
    return t.trimmed();
}
} // namespace

AmountEdit::AmountEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AmountEdit::edited);
    showValue();
}

void AmountEdit::setValue(double value) {
    const bool changed = empty_ || value_ != value;
    value_ = value;
    empty_ = false;
    showValue();
    if (changed)
        emit amountChanged();
}

void AmountEdit::clear() {
    const bool changed = !empty_ || value_ != 0;
    value_ = 0;
    empty_ = true;
    showValue();
    if (changed)
        emit amountChanged();
}

void AmountEdit::showValue() {
    lineEdit()->setText(empty_ ? QString() : FormSql::FormatAmount(value_));
}

void AmountEdit::edited(const QString& text) {
    const QString t = plainNumber(text);
    bool ok = false;
    const double typed = t.toDouble(&ok);
    const double value = ok ? typed : 0; // "-" or "." on the way to a number count as 0
    const bool empty = t.isEmpty();
    if (value == value_ && empty == empty_)
        return;
    value_ = value;
    empty_ = empty;
    emit amountChanged();
}

QValidator::State AmountEdit::validate(QString& input, int&) const {
    const QString t = plainNumber(input);
    if (t.isEmpty() || t == "-" || t == "." || t == "-.")
        return QValidator::Intermediate;
    for (const QChar c : t)
        if (!c.isDigit() && c != '.' && c != '-')
            return QValidator::Invalid;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && qIsFinite(v) ? QValidator::Acceptable : QValidator::Invalid;
}

void AmountEdit::fixup(QString& input) const {
    int pos = 0;
    if (!plainNumber(input).isEmpty() && validate(input, pos) != QValidator::Acceptable)
        input = FormSql::FormatAmount(value_);
}

void AmountEdit::wheelEvent(QWheelEvent* event) {
    event->ignore(); // the page scrolls; the amount stays
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    showValue();
}

ReportGridModel::ReportGridModel(const QList<GridColumn>& grid, QObject* parent)
    : QIdentityProxyModel(parent), grid_(grid) {}

const GridColumn* ReportGridModel::columnOf(int section) const {
    auto* sql = qobject_cast<KeysetQueryModel*>(sourceModel());
    if (!sql)
        return nullptr;
    const QString name = sql->record().fieldName(section);
    for (const GridColumn& g : grid_)
        if (g.field == name)
            return &g;
    return nullptr;
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    const GridColumn* g = columnOf(index.column());
    if (!g)
        return QIdentityProxyModel::data(index, role);
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (v.isNull())
            return QString();
        if (g->format == CellFormat::Amount)
            return FormSql::FormatAmount(v.toDouble());
        if (g->format == CellFormat::Date || v.metaType().id() == QMetaType::QDate) {
            const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            return d.toString("dd/MM/yyyy");
        }
        return v;
    }
    case Qt::FontRole:
        if (g->bold || g == &grid_.first()) { // the first column of every report grid is bold
            QFont f;
            f.setBold(true);
            return f;
        }
        break;
    case Qt::TextAlignmentRole:
        if (g->format == CellFormat::Amount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        auto* sql = qobject_cast<KeysetQueryModel*>(sourceModel());
        if (role == Tfr_template::FieldNameRole && sql)
            return sql->record().fieldName(section);
        if (role == Qt::DisplayRole) {
            if (titles_.contains(section))
                return titles_.value(section);
            if (const GridColumn* g = columnOf(section))
                return g->title;
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

bool ReportGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    // The label editor sets titles with the default (edit) role.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QIdentityProxyModel::setHeaderData(section, orientation, value, role);
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void ReportGridModel::ApplyLayout(QTableView* view) const {
    auto* sql = qobject_cast<KeysetQueryModel*>(sourceModel());
    if (!sql)
        return;
    const QSqlRecord rec = sql->record();
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < rec.count(); ++c)
        view->setColumnHidden(c, columnOf(c) == nullptr);
    for (int i = 0; i < grid_.size(); ++i) {
        const int logical = rec.indexOf(grid_[i].field);
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), i);
    }
}

void RunReported(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const KivuError& e) {
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
    }
}
