#include "forms/credit/CR009Descriptor.h"

#include "forms/credit/CreditForm.h"

namespace {
FormDescriptor build() {
    using T = ColumnType;
    using CreditForm::F0600;
    FormDescriptor d = CreditForm::Slots("CR009", "0003", "Debitur Perubahan Kualitas Berdasarkan Baki Debet Terbesar",
                                         "jenis_kredit", "Jenis Kredit", "baki_debet", "Baki Debet");
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_kredit", T::Text, 2} << ReportColumn{"jenis_debitur", T::Text, 3}
              << ReportColumn{"sektor_ekonomi", T::Text, 6} << ReportColumn{"kategori_usaha", T::Text, 1}
              << ReportColumn{"suku_bunga_persentase", T::Number} << ReportColumn{"suku_bunga_cara_hitung", T::Text, 2}
              << ReportColumn{"jumlah_rekening", T::Number} << ReportColumn{"perubahan_kualitas", T::Text, 2}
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
    d.fields << Fields::Code("jenis", "Jenis Kredit", "Jenis Kredit", "jenis_kredit", "jenis_kredit", "jenis_kredit")
             << Fields::Code("jenis_debitur", "Jenis Debitur", "Jenis Debitur", "jenis_debitur", "jenis_debitur",
                             "jenis_debitur")
             << Fields::Code("sektor_ekonomi", "Sektor Ekonomi", "Sektor Ekonomi", "sektor_ekonomi", "sektor_ekonomi",
                             "sektor_ekonomi")
             << Fields::Code("kategori_usaha", "Kategori Usaha", "Kategori Usaha", "kategori_usaha", "kategori_usaha",
                             "kategori_usaha")
             << Fields::Amount("baki_debet", "Baki Debet", "Baki Debet")
             << Fields::Amount("jumlah_rekening", "Jumlah Rekening", "Jumlah Rekening")
             << Fields::Amount("plafon", "Plafon", "Plafon")
             << Fields::Amount("suku_bunga_persentase", "Persentase", "Suku Bunga Persentase", 2, "Suku Bunga")
             << Fields::Code("suku_bunga_cara_hitung", "Cara Perhitungan", "Suku Bunga Cara Perhitungan",
                             "suku_bunga_cara_hitung", "perhitungan_bunga", "perhitungan_bunga", 2, "Suku Bunga")
             << Fields::Code("jenis_agunan", "Jenis Agunan", "Jenis Agunan", "jenis_agunan", "jenis_agunan",
                             "jenis_agunan", 2, "Agunan")
             << Fields::Amount("nilai_agunan", "Nilai Agunan", "Nilai Agunan", 2, "Agunan")
             << Fields::Code("perubahan_kualitas", "Perubahan Kualitas", "Perubahan Kualitas", "perubahan_kualitas",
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
    d.editOrder = {"nomor_cif",
                   "sandi_kantor",
                   "no_rekening",
                   "no_identitas",
                   "kode_kelompok_kredit",
                   "sandi_jenis",
                   "sandi_jenis_debitur",
                   "sandi_sektor_ekonomi",
                   "sandi_kategori_usaha",
                   "sandi_suku_bunga_cara_hitung",
                   "sandi_jenis_agunan",
                   "sandi_perubahan_kualitas",
                   "sandi_kualitas_lama",
                   "sandi_kualitas_baru",
                   "sandi_penyebab_perubahan_kualitas",
                   "suku_bunga_persentase",
                   "jumlah_rekening",
                   "plafon",
                   "baki_debet",
                   "nilai_agunan",
                   "tanggal_perubahan_kualitas"};
    d.accountFill = CreditForm::HeadFill("baki_debet");
    d.accountFill << FillStep{"sandi_jenis", F0600, "jenis"} << FillStep{"sandi_jenis_debitur", F0600, "jenis_debitur"}
                  << FillStep{"sandi_sektor_ekonomi", F0600, "sektor_ekonomi"}
                  << FillStep{"sandi_kategori_usaha", F0600, "kategori_usaha"}
                  << FillStep{"suku_bunga_persentase", F0600, "suku_bunga_persentase"}
                  << FillStep{"sandi_suku_bunga_cara_hitung", F0600, "suku_bunga_cara_hitung"};
    return d;
}
} // namespace

const FormDescriptor& CR009Descriptor() {
    static const FormDescriptor d = build();
    return d;
}
