/*
 * Supplies the building blocks of a credit form's descriptor: preset slots, lists of columns and
 * dialog fields, an edit order, account-fill steps and an import map made by name. These functions
 * return fresh values, so a form can append its own entries without touching another form. The
 * pieces fit together through plain strings: a column name links a table column to its field, and
 * a control name links a field to the edit order and the fill. ChangeFigures stands apart, as it
 * reads and sets the amounts of an entry through EntryFieldAccess.
 */
#include "forms/credit/CreditForm.h"

#include "forms/logic/EntryRules.h"

#include <array>
#include <cmath>

namespace kivu {

namespace CreditForm {

// Sets what follows from the code, the title, the kind and the balance. The table columns, import
// map, fields, edit order and account fill are left for the form to add.
FormDescriptor Slots(const QString& code, const QString& title, const QString& kindColumn, const QString& kindTitle,
                     const QString& balanceColumn, const QString& balanceTitle) {
    FormDescriptor d = NamedDescriptor(code, title, "MyQRekeningKredit");
    d.keyColumns = {"no_rekening"};
    d.nameColumn = "nama_debitur";
    d.grid = {{"no_rekening", "No. Rekening", CellFormat::Plain, true},
              {"no_cif", "No. CIF"},
              {"no_identitas", "No. Identitas"},
              {"sandi_kantor", "Sandi Kantor"},
              {kindColumn, kindTitle},
              {balanceColumn, balanceTitle, CellFormat::Amount}};
    // The balance column serves the last grid cell, the total and the balance condition. Passing
    // it once keeps the three in step.
    d.totalColumn = balanceColumn;
    d.totalLabel = "Total " + balanceTitle;
    d.officeFilter = true;
    d.balanceColumn = balanceColumn;
    d.searchColumn = "no_rekening";
    d.searchStripsDash = true;
    // The code is lower-cased for the view name, so "CR009" gives view_imp_cr009, while the entry
    // caption keeps it as passed.
    d.importView = "view_imp_" + code.toLower();
    d.importError = {"Error : No Rek :", "no_rekening"};
    d.deleteLog = {{"Hapus No CIF=", "no_cif"}, {" No Rekening=", "no_rekening"}, {" Jenis=", kindColumn}};
    d.entryCaption = "Form " + code + " - Entry " + title;
    d.accountCheck = true;
    return d;
}

// No head field stores nama_debitur, so the column names nama_cif as its source itself;
// FormDescriptor::sourceOf returns such a name before it searches the fields. Forms append their
// own columns after these seven.
QList<ReportColumn> HeadColumns() {
    using T = ColumnType;
    return {{"flag_detail", T::Text, 1}, {"sandi_kantor", T::Text, 3},  {"nama_debitur", T::Text, 150, "nama_cif"},
            {"no_cif", T::Text, 20},     {"no_identitas", T::Text, 25}, {"kode_kelompok_kredit", T::Text, 15},
            {"no_rekening", T::Text, 25}};
}

QList<EntryField> HeadFields() {
    EntryField kantor = Fields::Code("kantor", "Sandi Kantor", "Sandi Kantor", "sandi_kantor", "kantor", "keterangan");
    // The office is built like the other code fields and then locked. Its value can still come
    // from the account fill, which addresses it as sandi_kantor.
    kantor.readOnly = true;
    return {{"nomor_cif", "Nomor CIF", "Nomor CIF", FieldKind::Customer, true, true, "no_cif"},
            kantor,
            Fields::Text("no_rekening", "No Rekening", "Nomor Rekening", "no_rekening", true),
            Fields::Text("no_identitas", "No. Identitas", "No. Identitas", "no_identitas", true, true),
            Fields::Text("kode_kelompok_kredit", "Kode Kelompok Kredit", "Kode Kelompok Kredit", "kode_kelompok_kredit",
                         false)};
}

// The balance control is passed in because the form decides which control holds its balance,
// baki_debet in CR009. The name has to match one of the form's controls.
QList<FillStep> HeadFill(const QString& balanceControl) {
    return {{"nomor_cif", "kredit", "nasabah_id"},
            {balanceControl, "kredit", "pokok_saldo_akhir"},
            {"sandi_kantor", CreditAccountTable, "sandi_kantor"}};
}

// The text widths can also act as input limits: maxLengthOf falls back to them for a field with no
// limit of its own, which gives 6 characters for sektor_ekonomi. A number column gives 0.
QList<ReportColumn> ProfileColumns() {
    using T = ColumnType;
    return {{"jenis_debitur", T::Text, 3},
            {"sektor_ekonomi", T::Text, 6},
            {"kategori_usaha", T::Text, 1},
            {"suku_bunga_persentase", T::Number},
            {"suku_bunga_cara_hitung", T::Text, 2}};
}

EntryField DebtorKindField() {
    return Fields::Code("jenis_debitur", "Jenis Debitur", "Jenis Debitur", "jenis_debitur", "jenis_debitur",
                        "jenis_debitur");
}

// The loan kind is stored in jenis_kredit, but the edit order and the fill below address its
// control as sandi_jenis, without the "kredit". The two rate columns of ProfileColumns get their
// fields from RateAndCollateralFields.
QList<EntryField> ProfileFields() {
    return {Fields::Code("jenis", "Jenis Kredit", "Jenis Kredit", "jenis_kredit", "jenis_kredit", "jenis_kredit"),
            DebtorKindField(),
            Fields::Code("sektor_ekonomi", "Sektor Ekonomi", "Sektor Ekonomi", "sektor_ekonomi", "sektor_ekonomi",
                         "sektor_ekonomi"),
            Fields::Code("kategori_usaha", "Kategori Usaha", "Kategori Usaha", "kategori_usaha", "kategori_usaha",
                         "kategori_usaha")};
}

QList<EntryField> RateAndCollateralFields() {
    return {Fields::Amount("suku_bunga_persentase", "Persentase", "Suku Bunga Persentase", 2, "Suku Bunga"),
            Fields::Code("suku_bunga_cara_hitung", "Cara Perhitungan", "Suku Bunga Cara Perhitungan",
                         "suku_bunga_cara_hitung", "perhitungan_bunga", "perhitungan_bunga", 2, "Suku Bunga"),
            Fields::Code("jenis_agunan", "Jenis Agunan", "Jenis Agunan", "jenis_agunan", "jenis_agunan", "jenis_agunan",
                         2, "Agunan"),
            Fields::Amount("nilai_agunan", "Nilai Agunan", "Nilai Agunan", 2, "Agunan")};
}

// The collateral kind is listed here although its field comes from RateAndCollateralFields, so a
// form using this order needs both field lists. The rate percentage and the collateral value are
// not listed; the form appends them with its own controls.
QStringList ProfileEditOrder() {
    return {"nomor_cif",
            "sandi_kantor",
            "no_rekening",
            "no_identitas",
            "kode_kelompok_kredit",
            "sandi_jenis",
            "sandi_jenis_debitur",
            "sandi_sektor_ekonomi",
            "sandi_kategori_usaha",
            "sandi_suku_bunga_cara_hitung",
            "sandi_jenis_agunan"};
}

FillStep DebtorKindFill() {
    return {"sandi_jenis_debitur", CreditAccountTable, "jenis_debitur"};
}

// Covers the loan's codes and both rate values, but no collateral: a form that wants collateral
// filled from the account has to add those steps.
QList<FillStep> ProfileFill() {
    return {{"sandi_jenis", CreditAccountTable, "jenis"},
            DebtorKindFill(),
            {"sandi_sektor_ekonomi", CreditAccountTable, "sektor_ekonomi"},
            {"sandi_kategori_usaha", CreditAccountTable, "kategori_usaha"},
            {"suku_bunga_persentase", CreditAccountTable, "suku_bunga_persentase"},
            {"sandi_suku_bunga_cara_hitung", CreditAccountTable, "suku_bunga_cara_hitung"}};
}

// The first string of each pair is both column name and control name, so the two builders below
// give columns and fields in the same order. ChangeFigures spells out six of these names again,
// and a rename has to reach it too.
QList<QPair<QString, QString>> ChangeAmounts() {
    return {{"plafon_sebelum", "Plafon Sebelum"},
            {"plafon_sesudah", "Plafon Sesudah"},
            {"peningkatan_plafon", "Peningkatan Plafon"},
            {"baki_debet_sebelum", "Baki Debet Sebelum"},
            {"baki_debet_sesudah", "Baki Debet Sesudah"},
            {"peningkatan_baki_debet", "Peningkatan (Penurunan) Baki Debet"},
            {"jumlah_rekening_sebelum", "Jumlah Rekening Sebelum"},
            {"jumlah_rekening_sesudah", "Jumlah Rekening Sesudah"}};
}

QList<ReportColumn> ChangeAmountColumns() {
    QList<ReportColumn> columns;
    for (const auto& [column, label] : ChangeAmounts())
        columns << ReportColumn{column, ColumnType::Number};
    return columns;
}

QList<EntryField> ChangeAmountFields() {
    QList<EntryField> fields;
    for (const auto& [column, label] : ChangeAmounts())
        fields << Fields::Amount(column, label, label);
    return fields;
}

// Only a change of a before or an after amount recalculates, and only within its own pair:
// plafon_sesudah sets peningkatan_plafon and leaves the balance figures alone. The change figure
// itself is in neither test, so editing it does not overwrite what was typed.
void ChangeFigures(EntryFieldAccess& f, const QString& control) {
    static const QList<std::array<QString, 3>> changes{
        {"plafon_sebelum", "plafon_sesudah", "peningkatan_plafon"},
        {"baki_debet_sebelum", "baki_debet_sesudah", "peningkatan_baki_debet"}};
    for (const auto& [before, after, change] : changes) {
        if (control != before && control != after)
            continue;
        const double difference = f.amount(after) - f.amount(before);
        // The typed figure has to be read before setAmount replaces it. With 100 before and 150
        // after, the difference is 50; a typed -48 is 98 away from 50 but 2 away from -50, so -50
        // is set. A typed 0 is equally far from both, and the <= then picks 50.
        const double typed = f.amount(change);
        // The sign nearer the typed figure is the one it meant; only a figure far from both is told.
        f.setAmount(change, std::fabs(typed - difference) <= std::fabs(typed + difference) ? difference : -difference);
    }
}

// Keys of viewNames are table columns and values are view columns: for CR009, plafon is read from
// jumlah_plafon, while baki_debet, which has no entry, is read from baki_debet. A key that matches
// no table column is passed over without notice, and the column it was meant for keeps its own
// name.
QList<ImportMapping> MapByName(const FormDescriptor& d, const QHash<QString, QString>& viewNames) {
    QList<ImportMapping> map;
    for (const ReportColumn& c : d.columns)
        if (c.name != "flag_detail")
            map << ImportMapping{viewNames.value(c.name, c.name), c.name};
    return map;
}

} // namespace CreditForm

} // namespace kivu
