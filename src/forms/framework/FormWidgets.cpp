#include "forms/framework/FormWidgets.h"

#include "forms/framework/FormStatements.h"
#include "forms/framework/KeysetQueryModel.h"
#include "ui/Tfr_template.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QHeaderView>
#include <QSqlRecord>
#include <QTableView>

AmountEdit::AmountEdit(QWidget* parent) : QDoubleSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(10); // shown with two; kept as computed
    setRange(-1e15, 1e15);
    setAlignment(Qt::AlignRight);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString AmountEdit::textFromValue(double value) const {
    return FormSql::FormatAmount(value);
}

double AmountEdit::valueFromText(const QString& text) const {
    QString t = text;
    t.remove(',');
    return t.trimmed().toDouble();
}

QValidator::State AmountEdit::validate(QString& input, int&) const {
    QString t = input;
    t.remove(',');
    t = t.trimmed();
    if (t.isEmpty() || t == "-" || t == "." || t == "-.")
        return QValidator::Intermediate;
    bool ok = false;
    t.toDouble(&ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

void AmountEdit::fixup(QString& input) const {
    int pos = 0;
    if (validate(input, pos) != QValidator::Acceptable)
        input = textFromValue(value());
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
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
        CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.message());
    }
}
