/*
 * Builds the description of the CR008 report on the largest balance decreases. It starts from the
 * CreditForm slots, overrides two of them, then adds the cause of the decrease to the shared
 * columns and fields. The result is built once, on first use.
 */
#include "forms/credit/CR008Descriptor.h"

#include "forms/credit/CreditForm.h"
#include "forms/logic/EntryRules.h"

namespace kivu {

namespace {
FormDescriptor build() {
    using T = ColumnType;
    const QString title = "Debitur Penurunan Baki Debet Terbesar";
    FormDescriptor d =
        CreditForm::Slots("CR008", title, "jenis_debitur", "Jenis Debitur", "baki_debet_sesudah", "Baki Debet Sesudah");
    // Has to come after Slots, which receives baki_debet_sesudah as an argument. The account fill
    // below still uses that column name.
    d.balanceColumn.clear(); // every row of the chosen office is listed, a balance of 0 too
    d.entryCaption = "Form CR008 - Entry  " + title;
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_debitur", T::Text, 3};
    d.columns << CreditForm::ChangeAmountColumns();
    d.columns << ReportColumn{"penyebab_penurunan", T::Text, 1};
    // The view's decrease goes into the change column with its sign unchanged.
    d.importMap = CreditForm::MapByName(d, {{"kode_kelompok_kredit", "kode_kelompok"},
                                            {"peningkatan_baki_debet", "penurunan_baki_debet"},
                                            {"jumlah_rekening_sebelum", "jml_rek_sebelum"},
                                            {"jumlah_rekening_sesudah", "jml_rek_sesudah"}});

    d.fields = CreditForm::HeadFields();
    // The cause is entered before the amounts although its column comes after them, so the two
    // lists differ in order.
    d.fields << CreditForm::DebtorKindField()
             << Fields::Code("penyebab_penurunan", "Penyebab Penurunan", "Penyebab Penurunan", "penyebab_penurunan",
                             "penyebab_penurunan_baki_debet", "sebab_penurunan_baki_debet");
    d.fields << CreditForm::ChangeAmountFields();
    d.accountFill = CreditForm::HeadFill("baki_debet_sesudah");
    d.accountFill << CreditForm::DebtorKindFill();
    d.figures = CreditForm::ChangeFigures;
    return d;
}
} // namespace

const FormDescriptor& CR008Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
