/*
 * Builds the description of the CR006 report: its columns, the names used for import, the entry
 * fields with their edit order, and the steps that fill fields from a credit account. Shared parts
 * come from CreditForm and the report's own entries are appended around them, so the order of the
 * statements is the order of the lists.
 */
#include "forms/credit/CR006Descriptor.h"

#include "forms/credit/CreditForm.h"

namespace kivu {

namespace {
FormDescriptor build() {
    using T = ColumnType;
    using CreditForm::CreditAccountTable;
    FormDescriptor d = CreditForm::Slots("CR006", "Debitur Baru Plafon Terbesar", "jenis_kredit", "Jenis Kredit",
                                         "baki_debet", "Baki Debet");
    d.columns = CreditForm::HeadColumns();
    d.columns << ReportColumn{"jenis_kredit", T::Text, 2} << ReportColumn{"tanggal_mulai", T::Date}
              << ReportColumn{"tanggal_jatuh_tempo", T::Date};
    d.columns << CreditForm::ProfileColumns();
    d.columns << ReportColumn{"plafon_awal", T::Number} << ReportColumn{"plafon_efektif", T::Number}
              << ReportColumn{"baki_debet", T::Number} << ReportColumn{"jenis_agunan", T::Text, 3}
              << ReportColumn{"nilai_agunan", T::Number};
    // Each pair gives the report column first and the source's name second. One date has four
    // names: column tanggal_jatuh_tempo, source tgl_jatuh_tempo, field tgl_jt_tempo and account
    // column jangka_waktu_jatuh_tempo. A rename must be carried through the matching list entries.
    d.importMap = CreditForm::MapByName(d, {{"kode_kelompok_kredit", "kode_kelompok"},
                                            {"tanggal_mulai", "tgl_mulai"},
                                            {"tanggal_jatuh_tempo", "tgl_jatuh_tempo"}});

    d.fields = CreditForm::HeadFields();
    d.fields << CreditForm::ProfileFields();
    d.fields << Fields::Amount("baki_debet", "Baki Debet", "Baki Debet", 1, {}, true)
             << Fields::Date("tgl_mulai", "Tanggal Mulai", "Jangka Waktu Tanggal Mulai", "tanggal_mulai", 2,
                             "Jangka Waktu")
             << Fields::Date("tgl_jt_tempo", "Tanggal Jatuh Tempo", "Jangka Waktu Tanggal Jatuh Tempo",
                             "tanggal_jatuh_tempo", 2, "Jangka Waktu")
             << Fields::Amount("plafon_awal", "Awal", "Plafon Awal", 2, "Plafon")
             << Fields::Amount("plafon_efektif", "Efektif", "Plafon Efektif", 2, "Plafon");
    d.fields << CreditForm::RateAndCollateralFields();
    // These are field ids, not column names: tgl_mulai stands here although its column is
    // tanggal_mulai.
    d.editOrder = CreditForm::ProfileEditOrder() +
                  QStringList{"suku_bunga_persentase", "plafon_awal", "plafon_efektif", "baki_debet",
                              "nilai_agunan",          "tgl_mulai",   "tgl_jt_tempo"};
    // The assignment replaces the list and the later steps append to it, so it has to come first.
    d.accountFill = CreditForm::HeadFill("baki_debet");
    d.accountFill << CreditForm::ProfileFill();
    d.accountFill << FillStep{"plafon_awal", CreditAccountTable, "plafon_awal"}
                  << FillStep{"plafon_efektif", CreditAccountTable, "plafon_efektif"}
                  << FillStep{"tgl_mulai", CreditAccountTable, "jangka_waktu_mulai"}
                  << FillStep{"tgl_jt_tempo", CreditAccountTable, "jangka_waktu_jatuh_tempo"};
    return d;
}
} // namespace

const FormDescriptor& CR006Descriptor() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
