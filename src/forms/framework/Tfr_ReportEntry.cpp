#include "forms/framework/Tfr_ReportEntry.h"

#include "forms/framework/FormWidgets.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kivu {

namespace {
QLineEdit* readOnlyBeside(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    Tfr_template::SetReadOnlyLook(e); // outside the tab order
    e->setMinimumWidth(340);
    return e;
}
} // namespace

Tfr_ReportEntry::Tfr_ReportEntry(const FormDescriptor& d, QWidget* parent)
    : Tfr_template(parent), d_(d), rules_(d, *this) {
    setObjectName(d.entryName);
    setWindowTitle(d.entryCaption);

    auto* fieldPanel = new QWidget(this);
    fieldPanel->setObjectName("sPanel2");
    auto* GroupEdit = new QGroupBox(d.entryGroup, fieldPanel);
    GroupEdit->setObjectName("GroupEdit");
    pageTabs = new QTabWidget(GroupEdit);
    pageTabs->setObjectName("sPageControl1");
    pageTabs->setStyleSheet("QTabBar::tab:selected { font-weight: bold; }");
    (new QVBoxLayout(GroupEdit))->addWidget(pageTabs);
    (new QVBoxLayout(fieldPanel))->addWidget(GroupEdit);

    int pages = 1;
    for (const EntryField& f : d.fields)
        pages = qMax(pages, f.page);
    for (int p = 1; p <= pages; ++p) {
        auto* sheet = new QWidget(pageTabs);
        sheet->setObjectName(QString("sTabSheet%1").arg(p));
        auto* sheetLayout = new QVBoxLayout(sheet);
        auto* plain = new QGridLayout();
        sheetLayout->addLayout(plain);
        QHash<QString, QGridLayout*> groups;
        QHash<QGridLayout*, int> rows;
        for (const EntryField& f : d.fields) {
            if (f.page != p)
                continue;
            QGridLayout* grid = plain;
            QWidget* owner = sheet;
            if (!f.group.isEmpty()) {
                if (!groups.contains(f.group)) {
                    auto* box = new QGroupBox(f.group, sheet);
                    box->setObjectName("grp_" + QString(f.group).replace(' ', '_'));
                    groups[f.group] = new QGridLayout(box);
                    sheetLayout->addWidget(box);
                }
                grid = groups[f.group];
                owner = grid->parentWidget();
            }
            buildField(f, owner, grid, rows[grid]++);
        }
        sheetLayout->addStretch();
        pageTabs->addTab(sheet, QString("Page %1").arg(p));
    }

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName("sPanel1");
    auto* buttons = new QHBoxLayout(buttonPanel);
    bt_save = new QPushButton("&Save", buttonPanel);
    bt_save->setObjectName("bt_save");
    SetHint(bt_save, "Save");
    bt_cancel = new QPushButton("&Cancel", buttonPanel);
    bt_cancel->setObjectName("bt_cancel");
    SetHint(bt_cancel, "Close");
    buttons->addStretch();
    buttons->addWidget(bt_save);
    buttons->addWidget(bt_cancel);
    connect(bt_save, &QPushButton::clicked, this, [this] { RunReported([this] { bt_saveClick(); }); });
    connect(bt_cancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldPanel, 1);
    layout->addWidget(buttonPanel);

    SetTag(this, 0);
    FormCreate();
}

int Tfr_ReportEntry::widthChars(const EntryField& f) const {
    if (f.kind != FieldKind::Code)
        return d_.maxLengthOf(f);
    // Every code box as wide as the widest, so that the lookup buttons and descriptions line up.
    int widest = 0;
    for (const EntryField& other : d_.fields)
        if (other.kind == FieldKind::Code)
            widest = qMax(widest, d_.maxLengthOf(other));
    return widest;
}

QWidget* Tfr_ReportEntry::buildField(const EntryField& f, QWidget* parent, QGridLayout* grid, int row) {
    auto* label = new QLabel(f.label, parent);
    label->setObjectName("lbl_" + f.control);
    int labelWidth = 0;
    for (const EntryField& other : d_.fields)
        labelWidth = qMax(labelWidth, label->fontMetrics().horizontalAdvance(other.label));
    label->setMinimumWidth(labelWidth + 8); // the same label column on every page and group
    grid->addWidget(label, row, 0);
    auto* line = new QHBoxLayout();
    grid->addLayout(line, row, 1);
    QWidget* w = nullptr;
    switch (f.kind) {
    case FieldKind::Amount: {
        auto* a = new AmountEdit(parent);
        a->setReadOnly(f.readOnly);
        connect(a, &AmountEdit::amountChanged, this, [this, &f] { valueChanged(f); });
        w = a;
        break;
    }
    case FieldKind::Date: {
        auto* de = new QDateEdit(parent);
        de->setDisplayFormat("dd/MM/yyyy");
        de->setCalendarPopup(true);
        de->setMinimumDate(QDate(1752, 9, 14));
        de->setReadOnly(f.readOnly);
        connect(de, &QDateEdit::dateChanged, this, [this, &f] { valueChanged(f); });
        w = de;
        break;
    }
    default: {
        auto* e = new QLineEdit(parent);
        e->setValidator(new UpperCaseValidator(e));
        e->setReadOnly(f.readOnly);
        connect(e, &QLineEdit::textChanged, this, [this, &f] { valueChanged(f); });
        w = e;
        break;
    }
    }
    w->setObjectName(f.control);
    // Boxes as wide as what they hold, so the pages line up.
    const int digit = w->fontMetrics().horizontalAdvance('W');
    if (f.kind == FieldKind::Amount)
        w->setFixedWidth(digit * 12);
    else if (f.kind == FieldKind::Date)
        w->setFixedWidth(digit * 9);
    else
        w->setFixedWidth(qBound(digit * 4, digit * widthChars(f) * 7 / 10 + 16, digit * 16));
    SetHint(w, f.hint);
    if (f.required)
        SetTag(w, 1);
    if (f.readOnly) // filled by the program or derived: read, never typed into
        SetReadOnlyLook(w);
    w->installEventFilter(this);
    widgets_[f.control] = w;
    line->addWidget(w);
    if (f.kind == FieldKind::Customer) {
        QLineEdit* name = readOnlyBeside("nama_cif", parent);
        widgets_["nama_cif"] = name;
        line->addWidget(name, 1);
    } else if (f.kind == FieldKind::Code) {
        auto* bt = new QPushButton("...", parent);
        bt->setObjectName(ButtonControl(f.control));
        bt->setFixedWidth(28);
        bt->setFocusPolicy(Qt::NoFocus);
        SetHint(bt, "Daftar kode (F4)");
        connect(bt, &QPushButton::clicked, this, [this, c = f.control] { RunReported([&] { LookupCode(c); }); });
        line->addWidget(bt);
        QLineEdit* desc = readOnlyBeside(DescriptionControl(f.control), parent);
        widgets_[desc->objectName()] = desc;
        line->addWidget(desc, 1);
    } else {
        line->addStretch(1);
    }
    return w;
}

void Tfr_ReportEntry::valueChanged(const EntryField& f) {
    // Every change counts: a typed row, even one of amounts only, is never dropped without the question.
    markChanged();
    if (d_.derive)
        d_.derive(*this, f.control);
}

void Tfr_ReportEntry::applyMaxLengths() {
    for (const EntryField& f : d_.fields) {
        auto* e = qobject_cast<QLineEdit*>(widgets_.value(f.control));
        if (!e)
            continue;
        const int max = d_.maxLengthOf(f);
        e->setMaxLength(max > 0 ? max : 32767);
    }
}

void Tfr_ReportEntry::PrepareNew(const QDate& newDate) {
    applyMaxLengths();
    // In field order, each field with its description: derivation rules may run on the way.
    QStringList order;
    for (const EntryField& f : d_.fields)
        order << f.control << (f.kind == FieldKind::Customer ? "nama_cif" : DescriptionControl(f.control));
    for (const QString& control : order) {
        QWidget* w = widgets_.value(control);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* a = qobject_cast<AmountEdit*>(w))
            a->setValue(0);
        else if (auto* de = qobject_cast<QDateEdit*>(w))
            de->setDate(newDate);
    }
}

void Tfr_ReportEntry::PrepareEdit(const QSqlRecord& row) {
    applyMaxLengths();
    oldKey_.clear();
    for (const QString& k : d_.keyColumns)
        oldKey_ << row.value(k);
    rules_.FillFromRow(row);
}

QVariantList Tfr_ReportEntry::RowValues() const {
    return RowFromFields(d_, *this);
}

bool Tfr_ReportEntry::hasExitRule(const QString& control) const {
    const EntryField* f = d_.field(control);
    if (!f)
        return false;
    return f->kind == FieldKind::Code || f->kind == FieldKind::Customer ||
           (d_.accountCheck && (control == "no_rekening" || control == "no_identitas"));
}

bool Tfr_ReportEntry::FieldExit(const QString& control) {
    const EntryField* f = d_.field(control);
    if (!f)
        return true;
    if (d_.accountCheck && (control == "no_rekening" || control == "no_identitas")) {
        rules_.AccountCheck(EntryMode);
        return true;
    }
    if (f->kind == FieldKind::Code)
        return rules_.CodeCheck(control);
    if (f->kind == FieldKind::Customer)
        return rules_.CustomerCheck();
    return true;
}

void Tfr_ReportEntry::LookupCode(const QString& control) {
    const EntryField* f = d_.field(control);
    if (!f)
        return;
    Tfr_MasterRefKIVU lookup(f->refTable, f->refColumn, this);
    lookup.exec();
    // Back in the code box, so the clerk goes on with Tab (a picked code needs no check again).
    focusBack(control);
    if (TagOf(&lookup) != 2)
        return;
    setText(control, lookup.PickedCode());
    setText(DescriptionControl(control), lookup.PickedDescription());
    markChanged();
}

bool Tfr_ReportEntry::checkAmounts() {
    QString lines;
    AmountEdit* first = nullptr;
    for (const EntryField& f : d_.fields) {
        auto* a = qobject_cast<AmountEdit*>(widgets_.value(f.control));
        if (!a || a->IsWellFormed())
            continue;
        lines += HintOf(a) + ": \"" + a->text() + "\" bukan angka yang sah !\r\n";
        if (!first)
            first = a;
    }
    if (!first)
        return true;
    ShowMsg(2, lines + "Pemisah ribuan \",\" (tiga angka per kelompok) dan pemisah desimal \".\".");
    focusBack(first->objectName());
    return false;
}

bool Tfr_ReportEntry::checkRequired() {
    // The check's own focus moves are not the clerk leaving fields.
    const bool was = refocusing_;
    refocusing_ = true;
    const bool ok = CheckRequiredFields();
    refocusing_ = was;
    if (ok)
        return true;
    // The first missing field, on its page, takes the caret.
    const QList<QWidget*> problems = RequiredProblems();
    for (const EntryField& f : d_.fields) {
        QWidget* w = widgets_.value(f.control);
        if (w && problems.contains(w)) {
            focusBack(f.control);
            break;
        }
    }
    return false;
}

void Tfr_ReportEntry::bt_saveClick() {
    if (!checkAmounts() || !checkRequired() || !rules_.CheckLengths() || !rules_.CheckKey(EntryMode, oldKey_))
        return;
    SetState(2);
    accept();
}

void Tfr_ReportEntry::reject() {
    if (State() == 1 && !ShowMsg(3, "Batalkan perubahan data ?"))
        return;
    Tfr_template::reject();
}

void Tfr_ReportEntry::showEvent(QShowEvent* event) {
    pageTabs->setCurrentIndex(0);
    Tfr_template::showEvent(event);
    // The typing starts in the first box the clerk can type into.
    const QStringList first = typingOrder(1);
    if (!first.isEmpty())
        widgets_.value(first.first())->setFocus(Qt::OtherFocusReason);
}

QStringList Tfr_ReportEntry::typingOrder(int page) const {
    QStringList controls;
    for (const EntryField& f : d_.fields) {
        QWidget* w = widgets_.value(f.control);
        if (f.page == page && w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            controls << f.control;
    }
    return controls;
}

int Tfr_ReportEntry::pageCount() const {
    return pageTabs->count();
}

void Tfr_ReportEntry::showPageOf(QWidget* w) {
    for (int i = 0; i < pageTabs->count(); ++i)
        if (pageTabs->widget(i)->isAncestorOf(w))
            pageTabs->setCurrentIndex(i);
}

bool Tfr_ReportEntry::movePage(const QString& control, bool forward) {
    const EntryField* f = d_.field(control);
    if (!f)
        return false;
    const QStringList here = typingOrder(f->page);
    if (here.isEmpty() || (forward ? here.last() : here.first()) != control)
        return false;
    const int target = forward ? f->page + 1 : f->page - 1;
    if (target < 1 || target > pageCount())
        return false;
    const QStringList there = typingOrder(target);
    if (there.isEmpty())
        return false;
    // Leaving the field: its check runs first, and a refused value keeps the caret where it is.
    if (forward && hasExitRule(control)) {
        bool passed = true;
        RunReported([&] { passed = FieldExit(control); });
        if (!passed)
            return true;
    }
    const bool was = refocusing_;
    refocusing_ = true; // the check has run; the page change itself is no leaving of a field
    pageTabs->setCurrentIndex(target - 1);
    QWidget* next = widgets_.value(forward ? there.first() : there.last());
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The page change may already have put the focus there (without Tab's selection): typing must replace the
    // figure as after a Tab within a page, never append to it.
    if (auto* a = qobject_cast<AmountEdit*>(next))
        a->selectAll();
    else if (auto* e = qobject_cast<QLineEdit*>(next))
        e->selectAll();
    refocusing_ = was;
    return true;
}

bool Tfr_ReportEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && widgets_.contains(watched->objectName()) &&
        widgets_.value(watched->objectName()) == watched) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString control = watched->objectName();
        const EntryField* f = d_.field(control);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // F4 opens the code's list, as the "..." button does.
        if (f && f->kind == FieldKind::Code && key->key() == Qt::Key_F4 && plain) {
            RunReported([&] { LookupCode(control); });
            return true;
        }
        // From the last box of a page on to the first of the next (and Shift+Tab back).
        const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
        if (plain &&
            ((key->key() == Qt::Key_Tab && !shift) || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (movePage(control, true))
                return true;
        } else if (plain && (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && shift))) {
            if (movePage(control, false))
                return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control of this dialog is leaving the field (not a message box opening);
        // a move to Cancel is the clerk giving up, which no check may stop.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible() && !refocusing_ &&
            QApplication::focusWidget() != bt_cancel) {
            const QString control = watched->objectName();
            if (hasExitRule(control))
                RunReported([&] { FieldExit(control); });
        }
    }
    return Tfr_template::eventFilter(watched, event);
}

QString Tfr_ReportEntry::text(const QString& control) const {
    QWidget* w = widgets_.value(control);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* a = qobject_cast<AmountEdit*>(w))
        return a->text();
    if (auto* de = qobject_cast<QDateEdit*>(w))
        return DateToText(de->date());
    return {};
}

void Tfr_ReportEntry::setText(const QString& control, const QString& value) {
    auto* e = qobject_cast<QLineEdit*>(widgets_.value(control));
    if (!e)
        return;
    // A text longer than the field is shown whole, never cut: the length check of Save names it.
    if (value.size() > e->maxLength())
        e->setMaxLength(int(value.size()));
    // An upper-case field stays upper case whatever puts the text in (core rows may hold small letters).
    e->setText(dynamic_cast<const UpperCaseValidator*>(e->validator()) ? value.toUpper() : value);
}

double Tfr_ReportEntry::amount(const QString& control) const {
    auto* a = qobject_cast<AmountEdit*>(widgets_.value(control));
    return a ? a->value() : 0;
}

bool Tfr_ReportEntry::amountIsEmpty(const QString& control) const {
    auto* a = qobject_cast<AmountEdit*>(widgets_.value(control));
    return a && a->IsEmpty();
}

void Tfr_ReportEntry::setAmount(const QString& control, double value) {
    if (auto* a = qobject_cast<AmountEdit*>(widgets_.value(control)))
        a->setValue(value);
}

QDate Tfr_ReportEntry::date(const QString& control) const {
    auto* de = qobject_cast<QDateEdit*>(widgets_.value(control));
    return de ? de->date() : QDate();
}

void Tfr_ReportEntry::setDate(const QString& control, const QDate& value) {
    if (auto* de = qobject_cast<QDateEdit*>(widgets_.value(control)))
        de->setDate(value);
}

QString Tfr_ReportEntry::hintOf(const QString& control) const {
    QWidget* w = widgets_.value(control);
    return w ? HintOf(w) : QString();
}

void Tfr_ReportEntry::focusBack(const QString& control) {
    QWidget* w = widgets_.value(control);
    // A read-only box is out of the Tab order, yet the caret still shows which box a warning is about.
    if (!w || !isVisible() || !w->isEnabled() || (w->focusPolicy() == Qt::NoFocus && !HasReadOnlyLook(w)))
        return;
    // The warning box took the activation: without it back, the next Tab would move no focus and the
    // field's check would not run when the clerk leaves it again.
    activateWindow();
    showPageOf(w);
    // Putting the focus back is not the clerk leaving the field the focus was moving to.
    const bool was = refocusing_;
    refocusing_ = true;
    w->setFocus(Qt::OtherFocusReason);
    refocusing_ = was;
}

} // namespace kivu
