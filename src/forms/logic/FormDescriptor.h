#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "forms/logic/ReportImport.h"

#include <functional>

namespace kivu {

class EntryFieldAccess;

// A report form described as data: the list window, the entry dialog and every statement they run
// are built from one of these. Only what is truly particular to a form is a hook.

enum class ColumnType { Text, Number, Date };

struct ReportColumn {
    ReportColumn(const QString& name_, ColumnType type_ = ColumnType::Text, int width_ = 0, const QString& source_ = {})
        : name(name_), type(type_), width(width_), source(source_) {}
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;  // characters of a text column
    QString source; // dialog control written into it on save; empty: the field loaded from this column
};

enum class CellFormat { Plain, Amount, Date };

struct GridColumn {
    GridColumn(const QString& field_, const QString& title_, CellFormat format_ = CellFormat::Plain, bool bold_ = false)
        : field(field_), title(title_), format(format_), bold(bold_) {}
    QString field;
    QString title;
    CellFormat format = CellFormat::Plain;
    bool bold = false;
};

struct ImportMapping {
    QString viewColumn;
    QString tableColumn;
};

// How a value is written into a log or error line.
enum class TextFormat { Plain, DateTextId, ShortDate };

// A literal followed (optionally) by the value of a column.
struct TextPiece {
    TextPiece(const QString& literal_ = {}, const QString& column_ = {}, TextFormat format_ = TextFormat::Plain)
        : literal(literal_), column(column_), format(format_) {}
    QString literal;
    QString column;
    TextFormat format = TextFormat::Plain;
};

enum class FieldKind {
    Customer, // nomor_cif with the read-only name nama_cif; customer check on leaving
    Code,     // sandi_X with bt_sandi_X and nm_sandi_X; code check on leaving, lookup on the button
    Text,
    Amount,
    Date
};

struct EntryField {
    EntryField(const QString& control_, const QString& label_, const QString& hint_, FieldKind kind_,
               bool required_ = false, bool readOnly_ = false, const QString& column_ = {},
               const QString& refTable_ = {}, const QString& refColumn_ = {}, int maxLength_ = -1, int page_ = 1,
               const QString& group_ = {})
        : control(control_), label(label_), hint(hint_), kind(kind_), required(required_), readOnly(readOnly_),
          column(column_), refTable(refTable_), refColumn(refColumn_), maxLength(maxLength_), page(page_),
          group(group_) {}
    QString control;
    QString label;
    QString hint;
    FieldKind kind = FieldKind::Text;
    bool required = false;
    bool readOnly = false;
    QString column;   // table column it is loaded from on Edit; empty: not loaded
    QString refTable; // codes: reference table and its description column
    QString refColumn;
    int maxLength = -1; // -1: the width of `column` (on Tambah and Edit alike); 0: no limit
    int page = 1;       // 1 or 2
    QString group;      // group box on its page; empty: none
};

// One step of the account fill: control := table.column of the account (looked up by no_rekening).
// A code field gets its code check after it, the customer field its customer check; a date field
// refuses an empty value with a conversion error.
struct FillStep {
    QString control;
    QString table;
    QString column;
};

struct FormDescriptor {
    // Registry and windows.
    QString kodeForm;   // registry code, from the catalogue
    QString title;      // "Debitur Baru Plafon Terbesar"
    QString windowName; // "fr_FormKivuCR006"
    QString caption;
    QString mainQueryName; // "MyQRekeningKredit"
    bool periodEndOnly = false;

    // Report table.
    QString table;
    QList<ReportColumn> columns; // table order, flag_detail first
    QStringList keyColumns;
    // What the week's review holds the rows to, beyond codes, required fields and figures.
    QStringList weekDates;    // date columns whose day lies in the report week (a top-up, a quality change)
    QString reportDateColumn; // the key date that is the report date itself (the week's end), not any day of it
    QString nameColumn;       // the debtor's name, filled from the customer: blank is worth a look

    // List window.
    QList<GridColumn> grid;
    QString totalColumn;
    QString totalLabel;
    bool officeFilter = false;
    QString balanceColumn; // listed rows have it > 0; empty: no condition
    QString searchColumn;
    bool searchStripsDash = false;
    bool searchAppliesOfficeFilter = true;

    QString importView;
    QList<ImportMapping> importMap;
    TextPiece importError; // literal + the view column named
    QList<TextPiece> deleteLog;

    // Entry dialog.
    QString entryName;
    QString entryCaption;
    QString entryGroup;
    QList<EntryField> fields;  // tab order, page 1 first
    QStringList editOrder;     // order of filling on Edit; empty: field order
    bool accountCheck = false; // credit forms: leaving no_rekening or no_identitas checks and fills
    QList<FillStep> accountFill;
    bool newDateIsPeriodEnd = false; // Tambah puts PeriodEnd, not SessionDate, into the date fields

    // Hooks for what is particular to a form.
    // Runs after a field's value changed, also when an amount was cleared (derived totals).
    std::function<void(EntryFieldAccess& fields, const QString& control)> derive;
    // Figures that follow from other columns although the dialog leaves them typed (the week's review checks
    // them as it checks the derived ones); same calling as derive.
    std::function<void(EntryFieldAccess& fields, const QString& control)> figures;
    // Replaces the row-upsert import after the question (a form's own import); returns how it ended.
    std::function<ImportOutcome(ReportImport& import)> ownImport;
    // Runs after the rows of a row-upsert import, before its closing message.
    std::function<void(ReportImport& import)> afterRows;

    // Look-ups.
    const ReportColumn* column(const QString& name) const;
    const EntryField* field(const QString& control) const;
    int columnIndex(const QString& name) const;
    QStringList columnNames() const;
    // Maximum length of a field: its own, else the width of its column (0: none).
    int maxLengthOf(const EntryField& f) const;
    // The control whose value a column takes on save; empty for flag_detail.
    QString sourceOf(const ReportColumn& c) const;
    QStringList fillOrder() const;
};

// A descriptor with the names every form derives from its code ("CR006") and title: window and entry window,
// caption and the entry group "Data " + title; registry code and table come from the form's catalogue row.
FormDescriptor NamedDescriptor(const QString& code, const QString& title, const QString& mainQueryName);

// Builders of the usual entry fields.
namespace Fields {
// sandi_<name> with its button and description, checked against kivu_ref_<ref> (description column desc).
EntryField Code(const QString& name, const QString& label, const QString& hint, const QString& column,
                const QString& ref, const QString& desc, int page = 1, const QString& group = {});
EntryField Text(const QString& control, const QString& label, const QString& hint, const QString& column, bool required,
                bool readOnly = false);
EntryField Amount(const QString& control, const QString& label, const QString& hint, int page = 1,
                  const QString& group = {}, bool readOnly = false);
EntryField Date(const QString& control, const QString& label, const QString& hint, const QString& column, int page = 1,
                const QString& group = {});
} // namespace Fields

} // namespace kivu
