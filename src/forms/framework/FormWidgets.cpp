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
#include <QMouseEvent>
#include <QSqlRecord>
#include <QTableView>
#include <QWheelEvent>

namespace kivu {

namespace {
const QString kSeparators = "\r\nPemisah ribuan \",\" dan pemisah desimal \".\" (contoh 1,500,000.00 atau 1500000).";
const QString kFormat = "Format angka: 1,500,000.00 atau 1500000; ribuan dengan titik (1.500.000) juga dibaca.";

bool digitsOnly(const QString& text) {
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The plain decimal text ("1500000.25") of a text that is one amount: digits with an optional leading "-",
// "," between groups of three before the one "." and digits after it; or thousands written the Indonesian way,
// two or more "." each followed by three digits ("1.500.000"). Empty when the text is not one amount.
QString amountDigits(const QString& text) {
    QString t = text.trimmed();
    const bool negative = t.startsWith('-');
    if (negative)
        t.remove(0, 1);
    QString plain;
    const QStringList dotted = t.split('.');
    if (dotted.size() > 2) {
        if (dotted[0].isEmpty() || dotted[0].size() > 3 || !digitsOnly(dotted[0]))
            return {};
        for (qsizetype i = 1; i < dotted.size(); ++i)
            if (dotted[i].size() != 3 || !digitsOnly(dotted[i]))
                return {};
        plain = dotted.join(QString());
    } else {
        const QString whole = dotted[0];
        const QString decimals = dotted.size() > 1 ? dotted[1] : QString();
        if (!digitsOnly(decimals) || (whole.isEmpty() && decimals.isEmpty()))
            return {};
        const QStringList groups = whole.split(',');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QString& g = groups[i];
            if (!digitsOnly(g) || (groups.size() > 1 && (i == 0 ? g.isEmpty() || g.size() > 3 : g.size() != 3)))
                return {};
        }
        plain = groups.join(QString()) + (dotted.size() > 1 ? "." + decimals : QString());
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !qIsFinite(v))
        return {};
    return negative ? "-" + plain : plain;
}

// One amount: Acceptable. A text of digits and separators only is Intermediate: the clerk may be on the way to
// an amount, and what is left so is kept as typed, marked and refused by Save. Any other character is Invalid,
// so the keystroke does nothing.
QValidator::State amountShape(const QString& text) {
    if (!amountDigits(text).isEmpty())
        return QValidator::Acceptable;
    for (const QChar c : text.trimmed())
        if (!c.isDigit() && c != '-' && c != ',' && c != '.')
            return QValidator::Invalid;
    return QValidator::Intermediate;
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
    markWrong(false);
    // A figure the clerk types is shown whole (an old row or an import may hold more decimals than two); a
    // derived one with the program's two.
    lineEdit()->setText(empty_         ? QString()
                        : isReadOnly() ? FormSql::FormatAmount(value_)
                                       : FormSql::FormatExactAmount(value_));
}

void AmountEdit::edited(const QString& text) {
    if (IsWellFormed())
        markWrong(false);
    const QString amount = amountDigits(text);
    QString t = text;
    t.remove(',');
    bool ok = false;
    // A text on its way to an amount counts as what its digits read (or 0); Save refuses it anyway.
    const double typed = amount.isEmpty() ? t.trimmed().toDouble(&ok) : amount.toDouble(&ok);
    const double value = ok ? typed : 0;
    const bool empty = t.trimmed().isEmpty();
    if (value == value_ && empty == empty_)
        return;
    value_ = value;
    empty_ = empty;
    emit amountChanged();
}

void AmountEdit::markWrong(bool wrong) {
    if (property("amountWrong").toBool() == wrong)
        return;
    setProperty("amountWrong", wrong);
    setStyleSheet(wrong ? "AmountEdit { border: 2px solid #d00000; }" : QString());
    // The field's own hint stays on the box (messages name the field by it); the format shows on its line.
    lineEdit()->setToolTip(wrong ? kFormat : QString());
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
    const bool wellFormed = IsWellFormed();
    markWrong(!wellFormed);
    if (wellFormed)
        showValue();
}

void AmountEdit::keyPressEvent(QKeyEvent* event) {
    if (!keyTaken(event))
        QAbstractSpinBox::keyPressEvent(event);
}

bool AmountEdit::keyTaken(QKeyEvent* event) {
    if (isReadOnly())
        return false;
    if (event->matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard);
        return true;
    }
    const QString typed = event->text();
    QLineEdit* e = lineEdit();
    // A zero the box shows (not one being typed) is a place holder: the first key replaces it, wherever the
    // caret stands.
    if (typed.size() == 1 && !empty_ && value_ == 0 && !e->isModified() && !e->hasSelectedText() &&
        (typed[0].isDigit() || typed[0] == '.' || typed[0] == '-'))
        e->selectAll();
    return false;
}

bool AmountEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button pastes as Ctrl+V does, under the same rules (never the line's own paste).
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
                if (event->type() == QEvent::MouseButtonRelease && !isReadOnly()) {
                    QClipboard* clipboard = QGuiApplication::clipboard();
                    paste(clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
                }
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease)
                break;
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

void AmountEdit::paste(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode).trimmed();
    QLineEdit* e = lineEdit();
    // A figure the clerk has not typed in is replaced whole, wherever the caret stands.
    if (!e->isModified())
        e->selectAll();
    QString result = e->text();
    if (e->hasSelectedText())
        result.replace(e->selectionStart(), e->selectedText().size(), pasted);
    else
        result.insert(e->cursorPosition(), pasted);
    if (amountDigits(pasted).isEmpty() || amountShape(result) == QValidator::Invalid) {
        ShowMsg(2, Tfr_template::HintOf(this) + ": \"" + pasted + "\" bukan angka yang sah." + kSeparators);
        return;
    }
    e->insert(pasted);
    e->setModified(true);
}

ReportGridModel::ReportGridModel(const QList<GridColumn>& grid, const QStringList& typedAmounts, QObject* parent)
    : QIdentityProxyModel(parent), grid_(grid), typedAmounts_(typedAmounts) {}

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
            return typedAmounts_.contains(g->field) ? FormSql::FormatExactAmount(v.toDouble())
                                                    : FormSql::FormatAmount(v.toDouble());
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

} // namespace kivu
