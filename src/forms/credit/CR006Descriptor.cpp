#include "forms/credit/CR006Descriptor.h"

#include "forms/credit/CreditForm.h"

namespace {
FormDescriptor build() {
    using T = ColumnType;
    using CreditForm::F0600;
    FormDescriptor d = CreditForm::Slots("CR006", "0000", "Debitur Baru Plafon Terbesar", "jenis_kredit",
                                         "Jenis Kredit", "baki_debet", "Baki Debet");
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_kredit", T::Text, 2} << ReportColumn{"tanggal_mulai", T::Date}
              << ReportColumn{"tanggal_jatuh_tempo", T::Date} << ReportColumn{"jenis_debitur", T::Text, 3}
              << ReportColumn{"sektor_ekonomi", T::Text, 6} << ReportColumn{"kategori_usaha", T::Text, 1}
              << ReportColumn{"suku_bunga_persentase", T::Number} << ReportColumn{"suku_bunga_cara_hitung", T::Text, 2}
              << ReportColumn{"plafon_awal", T::Number} << ReportColumn{"plafon_efektif", T::Number}
              << ReportColumn{"baki_debet", T::Number} << ReportColumn{"jenis_agunan", T::Text, 3}
              << ReportColumn{"nilai_agunan", T::Number};
    d.importMap = CreditForm::MapByName(d, {{"kode_kelompok_kredit", "kode_kelompok"},
                                            {"tanggal_mulai", "tgl_mulai"},
                                            {"tanggal_jatuh_tempo", "tgl_jatuh_tempo"}});

    d.fields = CreditForm::HeadFields();
    d.fields << Fields::Code("jenis", "Jenis Kredit", "Jenis Kredit", "jenis_kredit", "jenis_kredit", "jenis_kredit")
             << Fields::Code("jenis_debitur", "Jenis Debitur", "Jenis Debitur", "jenis_debitur", "jenis_debitur",
                             "jenis_debitur")
             << Fields::Code("sektor_ekonomi", "Sektor Ekonomi", "Sektor Ekonomi", "sektor_ekonomi", "sektor_ekonomi",
                             "sektor_ekonomi")
             << Fields::Code("kategori_usaha", "Kategori Usaha", "Kategori Usaha", "kategori_usaha", "kategori_usaha",
                             "kategori_usaha")
             << Fields::Amount("baki_debet", "Baki Debet", "Baki Debet", 1, {}, true)
             << Fields::Date("tgl_mulai", "Tanggal Mulai", "Jangka Waktu Tanggal Mulai", "tanggal_mulai", 2,
                             "Jangka Waktu")
             << Fields::Date("tgl_jt_tempo", "Tanggal Jatuh Tempo", "Jangka Waktu Tanggal Jatuh Tempo",
                             "tanggal_jatuh_tempo", 2, "Jangka Waktu")
             << Fields::Amount("plafon_awal", "Awal", "Plafon Awal", 2, "Plafon")
             << Fields::Amount("plafon_efektif", "Efektif", "Plafon Efektif", 2, "Plafon")
             << Fields::Amount("suku_bunga_persentase", "Persentase", "Suku Bunga Persentase", 2, "Suku Bunga")
             << Fields::Code("suku_bunga_cara_hitung", "Cara Perhitungan", "Suku Bunga Cara Perhitungan",
                             "suku_bunga_cara_hitung", "perhitungan_bunga", "perhitungan_bunga", 2, "Suku Bunga")
             << Fields::Code("jenis_agunan", "Jenis Agunan", "Jenis Agunan", "jenis_agunan", "jenis_agunan",
                             "jenis_agunan", 2, "Agunan")
             << Fields::Amount("nilai_agunan", "Nilai Agunan", "Nilai Agunan", 2, "Agunan");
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
                   "suku_bunga_persentase",
                   "plafon_awal",
                   "plafon_efektif",
                   "baki_debet",
                   "nilai_agunan",
                   "tgl_mulai",
                   "tgl_jt_tempo"};
    d.accountFill = CreditForm::HeadFill("baki_debet");
    d.accountFill << FillStep{"sandi_jenis", F0600, "jenis"} << FillStep{"sandi_jenis_debitur", F0600, "jenis_debitur"}
                  << FillStep{"sandi_sektor_ekonomi", F0600, "sektor_ekonomi"}
                  << FillStep{"sandi_kategori_usaha", F0600, "kategori_usaha"}
                  << FillStep{"suku_bunga_persentase", F0600, "suku_bunga_persentase"}
                  << FillStep{"sandi_suku_bunga_cara_hitung", F0600, "suku_bunga_cara_hitung"}
                  << FillStep{"plafon_awal", F0600, "plafon_awal"}
                  << FillStep{"plafon_efektif", F0600, "plafon_efektif"}
                  << FillStep{"tgl_mulai", F0600, "jangka_waktu_mulai"}
                  << FillStep{"tgl_jt_tempo", F0600, "jangka_waktu_jatuh_tempo"};
    return d;
}
} // namespace

const FormDescriptor& CR006Descriptor() {
    static const FormDescriptor d = build();
    return d;
}
