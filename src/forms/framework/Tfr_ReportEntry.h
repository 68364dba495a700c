#pragma once

#include "forms/logic/EntryRules.h"
#include "forms/logic/FormDescriptor.h"
#include "ui/Tfr_template.h"

#include <QHash>
#include <QSqlRecord>
#include <QVariantList>

class QPushButton;
class QTabWidget;

namespace kivu {

// The entry dialog of a report form, built from its descriptor. Tag: 0 unchanged, 1 changed, 2 saved.
class Tfr_ReportEntry : public Tfr_template, public EntryFieldAccess {
    Q_OBJECT
public:
    Tfr_ReportEntry(const FormDescriptor& d, QWidget* parent = nullptr);

    // "1" adding, "2" editing; set by the list window before it prepares the dialog.
    QString EntryMode;

    int State() const { return TagOf(this); }
    void SetState(int state) { SetTag(const_cast<Tfr_ReportEntry*>(this), state); }

    // Tambah: blank texts, zero amounts, the new date; maximum lengths of the fields (their columns' widths).
    void PrepareNew(const QDate& newDate);
    // Edit: the stored row, with the checks of the filled fields.
    void PrepareEdit(const QSqlRecord& row);
    // The row to write, in table order.
    QVariantList RowValues() const;

    // Event handlers (also the tests' handle on "leaving" a field and on the buttons).
    // False when the field's check refused its value (the caret is then back in it).
    bool FieldExit(const QString& control);
    void LookupCode(const QString& control);
    void bt_saveClick();

    QWidget* Field(const QString& control) const { return widgets_.value(control); }

    // EntryFieldAccess
    QString text(const QString& control) const override;
    void setText(const QString& control, const QString& value) override;
    double amount(const QString& control) const override;
    bool amountIsEmpty(const QString& control) const override;
    void setAmount(const QString& control, double value) override;
    QDate date(const QString& control) const override;
    void setDate(const QString& control, const QDate& date) override;
    QString hintOf(const QString& control) const override;
    void focusBack(const QString& control) override;
    void markChanged() override { SetState(1); }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildField(const EntryField& f, QWidget* parent, class QGridLayout* grid, int row);
    void valueChanged(const EntryField& f);
    void applyMaxLengths();
    int widthChars(const EntryField& f) const;
    bool hasExitRule(const QString& control) const;
    // The boxes of a page the clerk can type into, in Tab order.
    QStringList typingOrder(int page) const;
    int pageCount() const;
    void showPageOf(QWidget* w);
    // Tab from the last box of a page (forward) or Shift+Tab from the first (back): the neighbouring page.
    bool movePage(const QString& control, bool forward);
    // CheckRequiredFields, then the first missing field on its page takes the caret.
    bool checkRequired();
    // Save: every amount box holds one amount; otherwise one warning names each and false.
    bool checkAmounts();

    const FormDescriptor& d_;
    EntryRules rules_;
    QHash<QString, QWidget*> widgets_;
    QTabWidget* pageTabs = nullptr;
    QPushButton* bt_save = nullptr;
    QPushButton* bt_cancel = nullptr;
    bool refocusing_ = false;
    QVariantList oldKey_; // Edit: the key of the row as loaded
};

} // namespace kivu
