#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace kivu {

// What the entry rules need of a dialog: its fields by control name.
class EntryFieldAccess {
public:
    virtual ~EntryFieldAccess() = default;
    virtual QString text(const QString& control) const = 0;
    virtual void setText(const QString& control, const QString& value) = 0;
    virtual double amount(const QString& control) const = 0;
    // An amount field whose text is empty (its value is then 0).
    virtual bool amountIsEmpty(const QString& control) const = 0;
    virtual void setAmount(const QString& control, double value) = 0;
    virtual QDate date(const QString& control) const = 0;
    virtual void setDate(const QString& control, const QDate& date) = 0;
    virtual QString hintOf(const QString& control) const = 0;
    // The focus goes back to the field, when the dialog is visible and the field can take it.
    virtual void focusBack(const QString& control) = 0;
    virtual void markChanged() = 0;
};

// The warning for a code (or customer) that is not in its table, naming the field and the code.
QString UnknownCodeMessage(const QString& hint, const QString& code);

// The checks and fills of the entry dialogs, apart from the widgets. Database errors raise.
class EntryRules {
public:
    EntryRules(const FormDescriptor& d, EntryFieldAccess& fields) : d_(d), f_(fields) {}

    // Leaving a code field: a blank code is not tested; an unknown or unselectable one warns and keeps
    // the old description. False when the code was refused.
    bool CodeCheck(const QString& control);
    // Leaving nomor_cif: fills nama_cif and no_identitas from nasabah.
    bool CustomerCheck();
    // Leaving no_rekening or no_identitas in the credit forms (EntryMode "1" adding, "2" editing).
    void AccountCheck(const QString& entryMode);
    // Runs the form's account fill steps for the account number in no_rekening.
    void AccountFill(const QString& account);

    // Fills the dialog from a stored row (Edit), with the code and customer checks of the filled fields.
    void FillFromRow(const class QSqlRecord& row);

    // Save: every text the row would write fits its column. Otherwise one warning names each field by its
    // hint, the focus goes to the first, and false: a text the program put in is never cut without a word.
    bool CheckLengths();

    // Save: the key against the stored rows. Adding a key that exists asks before the row is overwritten;
    // a key equal to another row's as the submission file writes it (or, editing, another row's key) is
    // refused. oldKey: the key of the row being edited. False: the dialog stays open.
    bool CheckKey(const QString& entryMode, const QVariantList& oldKey);

private:
    QString keyText(const QVariantList& key) const;

    const FormDescriptor& d_;
    EntryFieldAccess& f_;
};

// The row a dialog's Save writes, in table order (flag_detail "D"), each column from its source field.
QVariantList RowFromFields(const FormDescriptor& d, const EntryFieldAccess& fields);

// Descriptions of code fields and of the customer name live beside their field.
QString DescriptionControl(const QString& codeControl); // sandi_X -> nm_sandi_X
QString ButtonControl(const QString& codeControl);      // sandi_X -> bt_sandi_X

} // namespace kivu
