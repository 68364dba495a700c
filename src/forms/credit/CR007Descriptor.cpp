#include "forms/credit/CR007Descriptor.h"

#include "forms/credit/CreditForm.h"

namespace {
FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = CreditForm::Slots("CR007", "0001", "Debitur Top-Up Plafon Terbesar", "jenis_debitur",
                                         "Jenis Debitur", "baki_debet_sesudah", "Baki Debet Sesudah");
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_debitur", T::Text, 3} << ReportColumn{"tanggal_topup", T::Date};
    for (const auto& [column, label] : CreditForm::ChangeAmounts())
        d.columns << ReportColumn{column, T::Number};
    d.importMap = CreditForm::MapByName(d, {{"kode_kelompok_kredit", "kode_kelompok"},
                                            {"tanggal_topup", "tgl_topup"},
                                            {"jumlah_rekening_sebelum", "jml_rek_sebelum"},
                                            {"jumlah_rekening_sesudah", "jml_rek_sesudah"}});

    d.fields = CreditForm::HeadFields();
    d.fields << Fields::Code("jenis_debitur", "Jenis Debitur", "Jenis Debitur", "jenis_debitur", "jenis_debitur",
                             "jenis_debitur")
             << Fields::Date("tanggal_topup", "Tanggal Top Up", "Tanggal Top Up", "tanggal_topup");
    for (const auto& [column, label] : CreditForm::ChangeAmounts())
        d.fields << Fields::Amount(column, label, label);
    d.accountFill = CreditForm::HeadFill("baki_debet_sesudah");
    d.accountFill << FillStep{"sandi_jenis_debitur", CreditForm::F0600, "jenis_debitur"};
    return d;
}
} // namespace

const FormDescriptor& CR007Descriptor() {
    static const FormDescriptor d = build();
    return d;
}
