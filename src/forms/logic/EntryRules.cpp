/*
 * Checks and fills an entry dialog's fields from the database, seeing the dialog only as an
 * EntryFieldAccess and the form only as its descriptor. Account and row fills set several fields
 * in turn and call the same code and customer checks that run on leaving a field, so one fill can
 * raise several warnings. On save, RowFromFields turns the fields into a row by column position,
 * and the key check takes its key out of such a row.
 */
#include "forms/logic/EntryRules.h"

#include "forms/logic/FormStatements.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kivu {

QString DescriptionControl(const QString& codeControl) {
    return "nm_" + codeControl;
}

QString ButtonControl(const QString& codeControl) {
    return "bt_" + codeControl;
}

namespace {
QString schemaTable(const QString& table) {
    return SessionDatabase + "." + table;
}
} // namespace

QString UnknownCodeMessage(const QString& hint, const QString& code) {
    // Named, since an Edit checks every filled code at once and the caret alone does not say which it was.
    return hint + " \"" + code.trimmed() + "\": kode sandi tersebut tidak ada";
}

// Two queries: a count decides whether the code is accepted, then a look-up on sandi fetches the
// description shown beside it. A control the descriptor does not know passes without a query.
bool EntryRules::CodeCheck(const QString& control) {
    const EntryField* field = d_.field(control);
    const QString code = f_.text(control);
    if (!field || IsBlank(code))
        return true;
    if (dm_bpr1().QueryScalar(FormSql::RefCodeCount(field->refTable), {code}) == "0") {
        // The description of another code beside it would pass for this one's.
        f_.setText(DescriptionControl(control), {});
        ShowMsg(2, UnknownCodeMessage(f_.hintOf(control), code));
        f_.focusBack(control);
        return false;
    }
    f_.setText(DescriptionControl(control),
               dm_bpr1().LookupValue(schemaTable(field->refTable), "sandi", code, field->refColumn));
    return true;
}

// Writes nama_cif and no_identitas itself, so a fill that also sets either control must mind the
// order: the later write stands.
bool EntryRules::CustomerCheck() {
    const QString cif = f_.text("nomor_cif");
    if (IsBlank(cif))
        return true;
    if (dm_bpr1().QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("nasabah") + " WHERE `NASABAH_ID` = ?",
                              {cif}) == "0") {
        ShowMsg(2, UnknownCodeMessage(f_.hintOf("nomor_cif"), cif));
        f_.focusBack("nomor_cif");
        return false;
    }
    f_.setText("nama_cif", dm_bpr1().LookupValue(schemaTable("nasabah"), "NASABAH_ID", cif, "NAMA_NASABAH"));
    f_.setText("no_identitas", dm_bpr1().LookupValue(schemaTable("nasabah"), "NASABAH_ID", cif, "no_id"));
    return true;
}

// Only adding with a filled account number queries anything: first for the number among the form's
// rows, then for a loan in kredit. Other modes and a blank number just mark the dialog changed,
// while a refused number returns before that mark.
void EntryRules::AccountCheck(const QString& entryMode) {
    const QString account = f_.text("no_rekening");
    if (!IsBlank(account) && entryMode == "1") {
        // Compared as the file will write both numbers: "003-31-000038" is the stored "00331000038".
        if (dm_bpr1().QueryScalar(FormSql::AccountCount(d_), {account}) != "0") {
            ShowMsg(2, f_.hintOf("no_rekening") + " sudah ada...!");
            f_.focusBack("no_rekening");
            return;
        }
        // Without a loan in the core nothing can be filled, and the dialog could never be saved.
        if (dm_bpr1().QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("kredit") + " WHERE `no_rekening` = ?",
                                  {account}) == "0") {
            ShowMsg(2, f_.hintOf("no_rekening") + " tidak ditemukan...!");
            f_.focusBack("no_rekening");
            return;
        }
        AccountFill(account);
    }
    f_.markChanged();
}

// Steps run in descriptor order and the results of the nested checks are not used, so an unknown
// code warns and the remaining steps still run. A control the descriptor does not list is filled
// as text.
void EntryRules::AccountFill(const QString& account) {
    for (const FillStep& step : d_.accountFill) {
        const QString value = dm_bpr1().LookupValue(schemaTable(step.table), "no_rekening", account, step.column);
        const EntryField* field = d_.field(step.control);
        const FieldKind kind = field ? field->kind : FieldKind::Text;
        switch (kind) {
        case FieldKind::Amount:
            f_.setAmount(step.control, value.toDouble());
            break;
        case FieldKind::Date:
            f_.setDate(step.control, TextToDate(value)); // an empty value stops the fill here
            break;
        case FieldKind::Customer:
            f_.setText(step.control, value);
            CustomerCheck();
            break;
        case FieldKind::Code:
            f_.setText(step.control, value);
            CodeCheck(step.control);
            break;
        case FieldKind::Text:
            f_.setText(step.control, value);
            break;
        }
    }
    f_.markChanged();
}

void EntryRules::FillFromRow(const QSqlRecord& row) {
    // CustomerCheck can fill nama_cif and no_identitas before their own turn. A stored value that
    // comes after nomor_cif in this order then replaces the one from the customer table.
    for (const QString& control : d_.fillOrder()) {
        const EntryField* field = d_.field(control);
        if (!field || field->column.isEmpty())
            continue;
        const QVariant v = row.value(field->column);
        switch (field->kind) {
        case FieldKind::Amount:
            f_.setAmount(control, v.toDouble());
            break;
        case FieldKind::Date:
            f_.setDate(control, FormSql::ImportValue(v, ColumnType::Date).toDate());
            break;
        case FieldKind::Customer:
            f_.setText(control, v.toString());
            CustomerCheck();
            break;
        case FieldKind::Code:
            f_.setText(control, v.toString());
            CodeCheck(control);
            break;
        case FieldKind::Text:
            f_.setText(control, v.toString());
            break;
        }
    }
}

bool EntryRules::CheckLengths() {
    QString lines;
    QString first;
    for (const ReportColumn& c : d_.columns) {
        const QString source = d_.sourceOf(c);
        // Number and date columns, widths of 0 and columns without a source are not measured. A
        // text exactly as long as its column passes: with width 20, 20 characters pass and 21 are
        // refused.
        if (c.type != ColumnType::Text || c.width <= 0 || source.isEmpty())
            continue;
        if (f_.text(source).size() <= c.width)
            continue;
        lines += f_.hintOf(source) + " lebih dari " + QString::number(c.width) + " karakter !\r\n";
        if (first.isEmpty())
            first = source;
    }
    if (lines.isEmpty())
        return true;
    ShowMsg(2, lines);
    f_.focusBack(first);
    return false;
}

// Each part is named by its field's hint, or by the column name when no field feeds it. A key with
// too few values shows blanks instead of failing, since QList::value returns a default past the
// end.
QString EntryRules::keyText(const QVariantList& key) const {
    QStringList parts;
    for (int i = 0; i < d_.keyColumns.size(); ++i) {
        const ReportColumn* c = d_.column(d_.keyColumns[i]);
        const QString source = c ? d_.sourceOf(*c) : QString();
        const QVariant v = key.value(i);
        const QString shown = c && c->type == ColumnType::Date ? v.toDate().toString("dd/MM/yyyy") : v.toString();
        parts << (source.isEmpty() ? d_.keyColumns[i] : f_.hintOf(source)) + " " + shown;
    }
    return parts.join(", ");
}

bool EntryRules::CheckKey(const QString& entryMode, const QVariantList& oldKey) {
    const bool adding = entryMode == "1";
    // Editing is compared only with a complete old key, because its values are bound below.
    if (!adding && (entryMode != "2" || oldKey.size() != d_.keyColumns.size()))
        return true;
    const QVariantList row = RowFromFields(d_, f_);
    QVariantList key;
    for (const QString& k : d_.keyColumns)
        key << row.value(d_.columnIndex(k));
    // The answer is the result: agreeing passes at once, without the comparison of written forms
    // below.
    if (adding && dm_bpr1().QueryScalar(FormSql::KeyCount(d_), key) != "0")
        return ShowMsg(3, "Data " + keyText(key) + " sudah ada, timpa data lama ?");
    // Another row with this key as the file writes it would be a second line for one account. (Other keys are
    // written as stored: the table's unique key refuses a second one.)
    bool stripped = false;
    for (const QString& k : d_.keyColumns)
        stripped = stripped || FormSql::WrittenStripped(d_, k);
    if (!stripped)
        return true;
    // Bind order matters: the new key first, then on Edit the old one. With two key columns,
    // adding passes 2 values and editing 4.
    QSqlQuery q = dm_bpr1().Query(FormSql::WrittenKeyRow(d_, !adding), adding ? key : key + oldKey);
    if (!q.next())
        return true;
    QVariantList stored;
    for (int i = 0; i < d_.keyColumns.size(); ++i)
        stored << q.value(i);
    ShowMsg(2, "Data " + keyText(key) + " sudah ada...!\r\nTersimpan sebagai: " + keyText(stored));
    QString first;
    // Key columns that no field feeds leave first empty, so the loop goes on to one that has a
    // control.
    for (const QString& k : d_.keyColumns)
        if (const ReportColumn* c = d_.column(k); c && first.isEmpty())
            first = d_.sourceOf(*c);
    if (!first.isEmpty())
        f_.focusBack(first);
    return false;
}

// Each column adds exactly one value whichever branch it takes, so positions match columnIndex, on
// which CheckKey relies. A column without a source gets a null, except flag_detail.
QVariantList RowFromFields(const FormDescriptor& d, const EntryFieldAccess& fields) {
    QVariantList row;
    for (const ReportColumn& c : d.columns) {
        const QString source = d.sourceOf(c);
        if (source.isEmpty()) {
            row << (c.name == "flag_detail" ? QVariant(QString("D")) : QVariant());
            continue;
        }
        switch (c.type) {
        case ColumnType::Number:
            row << fields.amount(source);
            break;
        case ColumnType::Date:
            row << fields.date(source);
            break;
        case ColumnType::Text:
            row << fields.text(source);
            break;
        }
    }
    return row;
}

} // namespace kivu
