/*
 * Builds the description of the CR007 top-up report from the shared CreditForm parts, adding the
 * debtor kind and the top-up date to the head and the before-and-after amounts. The finished
 * descriptor is built once, on first use, and shared by reference.
 */
#include "forms/credit/CR007Descriptor.h"

#include "forms/credit/CreditForm.h"

namespace kivu {

namespace {
FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = CreditForm::Slots("CR007", "Debitur Top-Up Plafon Terbesar", "jenis_debitur", "Jenis Debitur",
                                         "baki_debet_sesudah", "Baki Debet Sesudah");
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_debitur", T::Text, 3} << ReportColumn{"tanggal_topup", T::Date};
    d.columns << CreditForm::ChangeAmountColumns();
    // Must follow the last column, since the map is made from the descriptor as it stands here.
    d.importMap = CreditForm::MapByName(d, {{"kode_kelompok_kredit", "kode_kelompok"},
                                            {"tanggal_topup", "tgl_topup"},
                                            {"jumlah_rekening_sebelum", "jml_rek_sebelum"},
                                            {"jumlah_rekening_sesudah", "jml_rek_sesudah"}});

    d.fields = CreditForm::HeadFields();
    d.fields << CreditForm::DebtorKindField()
             << Fields::Date("tanggal_topup", "Tanggal Top Up", "Tanggal Top Up", "tanggal_topup");
    d.fields << CreditForm::ChangeAmountFields();
    d.accountFill = CreditForm::HeadFill("baki_debet_sesudah");
    d.accountFill << CreditForm::DebtorKindFill();
    d.figures = CreditForm::ChangeFigures;
    // Here tanggal_topup is both column and field id; only the import source says tgl_topup, so
    // this entry must not use that name.
    d.weekDates = {"tanggal_topup"};
    return d;
}
} // namespace

const FormDescriptor& CR007Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
