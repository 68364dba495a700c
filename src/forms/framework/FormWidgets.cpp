#include "forms/framework/FormWidgets.h"

#include "forms/framework/KeysetQueryModel.h"
#include "forms/logic/FormStatements.h"
#include "ui/Tfr_template.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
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

const QString kSeparators = "\r\nPemisah ribuan \",\" dan pemisah desimal \".\" (contoh 1,500,000.00 atau 1500000).";

bool digitsOnly(const QString& text) {
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// How far a text is from an amount: digits with an optional leading "-", "," between groups of three before
// the one ".", digits after it. A group of another size is Intermediate (the clerk may be typing or deleting
// in it); any other character, a second "." or a "," among the decimals is Invalid.
QValidator::State amountShape(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith('-'))
        t.remove(0, 1);
    const qsizetype dot = t.indexOf('.');
    if (dot >= 0 && t.indexOf('.', dot + 1) >= 0)
        return QValidator::Invalid;
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString decimals = dot < 0 ? QString() : t.mid(dot + 1);
    if (!digitsOnly(decimals))
        return QValidator::Invalid;
    const QStringList groups = whole.split(',');
    for (const QString& g : groups)
        if (!digitsOnly(g))
            return QValidator::Invalid;
    if (whole.isEmpty() && decimals.isEmpty())
        return QValidator::Intermediate; // "", "-", ".", "-."
    if (groups.size() > 1) {
        if (groups[0].isEmpty() || groups[0].size() > 3)
            return QValidator::Intermediate;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return QValidator::Intermediate;
    }
    bool ok = false;
    const double v = plainNumber(text).toDouble(&ok);
    return ok && qIsFinite(v) ? QValidator::Acceptable : QValidator::Invalid;
}
} // namespace

AmountEdit::AmountEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    // Their menus' Paste would bypass the check of pasted text.
    setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AmountEdit::edited);
    lineEdit()->installEventFilter(this);
    showValue();
}

bool AmountEdit::IsWellFormed() const {
    return empty_ || amountShape(lineEdit()->text()) == QValidator::Acceptable;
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
    return amountShape(input);
}

void AmountEdit::fixup(QString&) const {
    // A text that is not an amount yet stays as typed: reformatting it would show a number nobody typed.
}

void AmountEdit::wheelEvent(QWheelEvent* event) {
    event->ignore(); // the page scrolls; the amount stays
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    if (IsWellFormed())
        showValue();
}

void AmountEdit::keyPressEvent(QKeyEvent* event) {
    if (!keyTaken(event))
        QAbstractSpinBox::keyPressEvent(event);
}

bool AmountEdit::keyTaken(QKeyEvent* event) {
    if (isReadOnly())
        return false;
    if (event->matches(QKeySequence::Paste))
        return pasteRefused();
    const QString typed = event->text();
    QLineEdit* e = lineEdit();
    if (typed.size() == 1) {
        // A zero the box shows (not one being typed) is a place holder: the first key replaces it, wherever
        // the caret stands.
        if (!empty_ && value_ == 0 && !e->isModified() && !e->hasSelectedText() &&
            (typed[0].isDigit() || typed[0] == '.' || typed[0] == '-'))
            e->selectAll();
        // "1.500.000" or "1.500,50" written the Indonesian way: refused with a word, not read as 1.5.
        if (typed[0] == '.' || typed[0] == ',') {
            QString result = e->text();
            if (e->hasSelectedText())
                result.replace(e->selectionStart(), e->selectedText().size(), typed);
            else
                result.insert(e->cursorPosition(), typed);
            if (amountShape(result) == QValidator::Invalid) {
                ShowMsg(2, Tfr_template::HintOf(this) + ": tanda \"" + typed + "\" tidak dapat diketik di sini." +
                               kSeparators);
                return true;
            }
        }
    }
    return false;
}

bool AmountEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Until the clerk types in the box, a click selects the whole figure (also after Tab selected it):
            // typing then replaces it. Once typing, a click places the caret for a correction.
            if (!lineEdit()->isModified()) {
                lineEdit()->selectAll();
                return true;
            }
            break;
        case QEvent::KeyPress: // keys sent to the box's own line
            if (keyTaken(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

bool AmountEdit::pasteRefused() {
    const QString pasted = QGuiApplication::clipboard()->text();
    QLineEdit* e = lineEdit();
    QString result = e->text();
    if (e->hasSelectedText())
        result.replace(e->selectionStart(), e->selectedText().size(), pasted);
    else
        result.insert(e->cursorPosition(), pasted);
    if (amountShape(result) != QValidator::Invalid)
        return false;
    ShowMsg(2, Tfr_template::HintOf(this) + ": \"" + pasted.trimmed() + "\" bukan angka yang sah." + kSeparators);
    return true;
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
