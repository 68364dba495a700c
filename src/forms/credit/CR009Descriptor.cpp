/*
 * Assembles the definition of a credit form about changed loan quality, joining the parts shared
 * by the credit forms with its own change columns and fields. The base slots come first, then the
 * table columns, the import map read off those columns, the dialog fields, the edit order and the
 * account fill. Fields, edit order and fill refer to one another by control name, so a renamed
 * control has to be changed in each of them.
 */
#include "forms/credit/CR009Descriptor.h"

#include "forms/credit/CreditForm.h"

namespace kivu {

namespace {
FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = CreditForm::Slots("CR009", "Debitur Perubahan Kualitas Berdasarkan Baki Debet Terbesar",
                                         "jenis_kredit", "Jenis Kredit", "baki_debet", "Baki Debet");
    // The column list has to be complete before MapByName runs below, because that function walks
    // d.columns; a column added after the call would get no import mapping.
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_kredit", T::Text, 2};
    d.columns << CreditForm::ProfileColumns();
    d.columns << ReportColumn{"jumlah_rekening", T::Number} << ReportColumn{"perubahan_kualitas", T::Text, 2}
              << ReportColumn{"tanggal_perubahan_kualitas", T::Date} << ReportColumn{"kualitas_lama", T::Text, 1}
              << ReportColumn{"kualitas_baru", T::Text, 1} << ReportColumn{"penyebab_perubahan_kualitas", T::Text, 2}
              << ReportColumn{"plafon", T::Number} << ReportColumn{"baki_debet", T::Number}
              << ReportColumn{"jenis_agunan", T::Text, 3} << ReportColumn{"nilai_agunan", T::Number};
    // By name: the view lists its columns in another order. Its quality classes are numbers and go in as
    // their text ("3").
    d.importMap = CreditForm::MapByName(d, {{"kode_kelompok_kredit", "kode_kelompok"},
                                            {"jumlah_rekening", "jml_rek"},
                                            {"tanggal_perubahan_kualitas", "tgl_perubahan_kualitas"},
                                            {"penyebab_perubahan_kualitas", "sebab_perubahan_kualitas"},
                                            {"plafon", "jumlah_plafon"}});

    d.fields = CreditForm::HeadFields();
    d.fields << CreditForm::ProfileFields();
    d.fields << Fields::Amount("baki_debet", "Baki Debet", "Baki Debet")
             << Fields::Amount("jumlah_rekening", "Jumlah Rekening", "Jumlah Rekening")
             << Fields::Amount("plafon", "Plafon", "Plafon");
    // ProfileColumns brought in two rate columns that ProfileFields does not cover. These fields
    // supply them, together with the two collateral columns.
    d.fields << CreditForm::RateAndCollateralFields();
    // The old and the new quality share the kualitas reference but are stored in separate columns,
    // so each keeps its own control in the edit order.
    d.fields << Fields::Code("perubahan_kualitas", "Perubahan Kualitas", "Perubahan Kualitas", "perubahan_kualitas",
                             "perubahan_kualitas", "perubahan_kualitas", 2, "Perubahan")
             << Fields::Date("tanggal_perubahan_kualitas", "Tanggal Perubahan Kualitas", "Tanggal Perubahan Kualitas",
                             "tanggal_perubahan_kualitas", 2, "Perubahan")
             << Fields::Code("kualitas_lama", "Kualitas Lama", "Kualitas Lama", "kualitas_lama", "kualitas", "kualitas",
                             2, "Perubahan")
             << Fields::Code("kualitas_baru", "Kualitas Baru", "Kualitas Baru", "kualitas_baru", "kualitas", "kualitas",
                             2, "Perubahan")
             << Fields::Code("penyebab_perubahan_kualitas", "Penyebab Perubahan Kualitas",
                             "Penyebab Perubahan Kualitas", "penyebab_perubahan_kualitas",
                             "penyebab_perubahan_kualitas", "sebab_perubahan_kualitas", 2, "Perubahan");
    // Once this list is set, FormDescriptor::fillOrder returns it and no longer looks at the
    // fields, so a new field has to be named here too. The 11 shared names and these 10 cover the
    // 21 fields above.
    d.editOrder = CreditForm::ProfileEditOrder() + QStringList{"sandi_perubahan_kualitas",
                                                               "sandi_kualitas_lama",
                                                               "sandi_kualitas_baru",
                                                               "sandi_penyebab_perubahan_kualitas",
                                                               "suku_bunga_persentase",
                                                               "jumlah_rekening",
                                                               "plafon",
                                                               "baki_debet",
                                                               "nilai_agunan",
                                                               "tanggal_perubahan_kualitas"};
    // The fill has no step for the quality change, the number of accounts, the plafond or the
    // collateral; those values do not come from the account here.
    d.accountFill = CreditForm::HeadFill("baki_debet");
    d.accountFill << CreditForm::ProfileFill();
    d.weekDates = {"tanggal_perubahan_kualitas"};
    return d;
}
} // namespace

// The static is built on the first call and keeps one address from then on. The form registry uses
// that address as its key, so returning a copy would break the lookup.
const FormDescriptor& CR009Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
