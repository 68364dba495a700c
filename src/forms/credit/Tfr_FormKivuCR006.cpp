/*
 * Defines the form for new debtors with the largest plafond and hands it out as one shared
 * descriptor. Unlike CR009 it writes out each list in place instead of taking the shared credit
 * parts, so a change to those parts does not reach it. The table columns come first because the
 * import map is derived from them by position; the dialog fields, edit order and account fill then
 * refer to each other by control name. The descriptor also carries the function that creates the
 * form's own entry dialog.
 */
#include "forms/credit/Tfr_FormKivuCR006.h"

namespace {
FormDescriptor build() {
    using T = ColumnType;
    using K = FieldKind;
    FormDescriptor d;
    d.kodeForm = "0000";
    d.windowName = "fr_FormKivuCR006";
    d.caption = "Form CR006 - Debitur Baru Plafon Terbesar";
    d.mainQueryName = "MyQRekeningKredit";
    d.table = "kivu_cr006";
    // The order counts, because the import map below is corrected by position. Of the 20 columns,
    // 18 have a dialog field; flag_detail has none, and nama_debitur names nama_cif as its source
    // instead.
    d.columns = {{"flag_detail", T::Text, 1},
                 {"sandi_kantor", T::Text, 3},
                 {"nama_debitur", T::Text, 150, "nama_cif"},
                 {"no_cif", T::Text, 20},
                 {"no_identitas", T::Text, 25},
                 {"kode_kelompok_kredit", T::Text, 15},
                 {"no_rekening", T::Text, 25},
                 {"jenis_kredit", T::Text, 2},
                 {"tanggal_mulai", T::Date},
                 {"tanggal_jatuh_tempo", T::Date},
                 {"jenis_debitur", T::Text, 3},
                 {"sektor_ekonomi", T::Text, 6},
                 {"kategori_usaha", T::Text, 1},
                 {"suku_bunga_persentase", T::Number},
                 {"suku_bunga_cara_hitung", T::Text, 2},
                 {"plafon_awal", T::Number},
                 {"plafon_efektif", T::Number},
                 {"baki_debet", T::Number},
                 {"jenis_agunan", T::Text, 3},
                 {"nilai_agunan", T::Number}};
    d.keyColumns = {"no_rekening"};
    d.grid = {{"no_rekening", "No. Rekening", CellFormat::Plain, true},
              {"no_cif", "No. CIF"},
              {"no_identitas", "No. Identitas"},
              {"sandi_kantor", "Sandi Kantor"},
              {"jenis_kredit", "Jenis Kredit"},
              {"baki_debet", "Baki Debet", CellFormat::Amount}};
    // The total, the balance condition further down and the last grid cell all name baki_debet.
    // Change them together if the form is to total another amount.
    d.totalColumn = "baki_debet";
    d.totalLabel = "Total Baki Debet";
    d.officeFilter = true;
    d.balanceColumn = "baki_debet";
    d.searchColumn = "no_rekening";
    d.searchStripsDash = true;
    d.importView = "view_imp_cr006";
    // Starts with each column mapped from a view column of the same name. Leaving out flag_detail
    // with mid(1) puts each mapping one position before its column: no_cif is column 3 and mapping
    // 2.
    for (const QString& c : d.columnNames().mid(1))
        d.importMap << ImportMapping{c, c};
    // Three view columns have other names. Position 4 is kode_kelompok_kredit (column 5), and 7
    // and 8 are the two dates (columns 8 and 9). A column inserted before these shifts the
    // positions, and the wrong mappings would be overwritten.
    d.importMap[4] = {"kode_kelompok", "kode_kelompok_kredit"};
    d.importMap[7] = {"tgl_mulai", "tanggal_mulai"};
    d.importMap[8] = {"tgl_jatuh_tempo", "tanggal_jatuh_tempo"};
    d.importError = {"Error : No Rek :", "no_rekening"};
    d.deleteLog = {{"Hapus No CIF=", "no_cif"}, {" No Rekening=", "no_rekening"}, {" Jenis=", "jenis_kredit"}};

    d.entryName = "fr_EntryFormKivuCR006";
    d.entryCaption = "Form CR006 - Entry Debitur Baru Plafon Terbesar";
    d.entryGroup = "Data Debitur Baru Plafon Terbesar";
    // Builds a code field whose control gets the prefix "sandi_" and whose reference table gets
    // "kivu_ref_". With name "jenis" and ref "jenis_kredit" the control is sandi_jenis and the
    // table kivu_ref_jenis_kredit. The edit order and the account fill have to use the prefixed
    // control name.
    auto code = [](const QString& name, const QString& label, const QString& hint, const QString& column,
                   const QString& ref, const QString& desc, int page = 1, const QString& group = {}) {
        return EntryField{"sandi_" + name,   label, hint, K::Code, true, false, true, column,
                          "kivu_ref_" + ref, desc,  -1,   true,    page, group};
    };
    // Uses the control name as the column name too, so it suits only amounts whose control is
    // called exactly like the table column.
    auto amount = [](const QString& control, const QString& label, const QString& hint, int page,
                     const QString& group) {
        return EntryField{control, label, hint, K::Amount, false, false, false, control, {}, {}, -1, true, page, group};
    };
    EntryField kantor = code("kantor", "Sandi Kantor", "Sandi Kantor", "sandi_kantor", "kantor", "keterangan");
    kantor.readOnly = true;
    // The dates go by three sets of names. The due date has the control tgl_jt_tempo, the table
    // column tanggal_jatuh_tempo and the view column tgl_jatuh_tempo. For the start date, control
    // and view column are both tgl_mulai, yet the import map means the view column and the edit
    // order the control.
    d.fields = {
        {"nomor_cif", "Nomor CIF", "Nomor CIF", K::Customer, true, true, true, "no_cif"},
        kantor,
        {"no_rekening", "No Rekening", "Nomor Rekening", K::Text, true, false, true, "no_rekening"},
        {"no_identitas", "No. Identitas", "No. Identitas", K::Text, true, true, true, "no_identitas"},
        {"kode_kelompok_kredit", "Kode Kelompok Kredit", "Kode Kelompok Kredit", K::Text, false, false, false,
         "kode_kelompok_kredit"},
        code("jenis", "Jenis Kredit", "Jenis Kredit", "jenis_kredit", "jenis_kredit", "jenis_kredit"),
        code("jenis_debitur", "Jenis Debitur", "Jenis Debitur", "jenis_debitur", "jenis_debitur", "jenis_debitur"),
        code("sektor_ekonomi", "Sektor Ekonomi", "Sektor Ekonomi", "sektor_ekonomi", "sektor_ekonomi",
             "sektor_ekonomi"),
        code("kategori_usaha", "Kategori Usaha", "Kategori Usaha", "kategori_usaha", "kategori_usaha",
             "kategori_usaha"),
        {"baki_debet", "Baki Debet", "Baki Debet", K::Amount, false, true, false, "baki_debet"},
        {"tgl_mulai",
         "Tanggal Mulai",
         "Jangka Waktu Tanggal Mulai",
         K::Date,
         false,
         false,
         false,
         "tanggal_mulai",
         {},
         {},
         -1,
         true,
         2,
         "Jangka Waktu"},
        {"tgl_jt_tempo",
         "Tanggal Jatuh Tempo",
         "Jangka Waktu Tanggal Jatuh Tempo",
         K::Date,
         false,
         false,
         false,
         "tanggal_jatuh_tempo",
         {},
         {},
         -1,
         true,
         2,
         "Jangka Waktu"},
        amount("plafon_awal", "Awal", "Plafon Awal", 2, "Plafon"),
        amount("plafon_efektif", "Efektif", "Plafon Efektif", 2, "Plafon"),
        amount("suku_bunga_persentase", "Persentase", "Suku Bunga Persentase", 2, "Suku Bunga"),
        code("suku_bunga_cara_hitung", "Cara Perhitungan", "Suku Bunga Cara Perhitungan", "suku_bunga_cara_hitung",
             "perhitungan_bunga", "perhitungan_bunga", 2, "Suku Bunga"),
        code("jenis_agunan", "Jenis Agunan", "Jenis Agunan", "jenis_agunan", "jenis_agunan", "jenis_agunan", 2,
             "Agunan"),
        amount("nilai_agunan", "Nilai Agunan", "Nilai Agunan", 2, "Agunan"),
    };
    // Because this list is not empty, fillOrder uses it instead of the order of d.fields. It names
    // all 18 controls; a field added above but not here would be absent from that order.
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
    d.accountCheck = true;
    const QString f0600 = "zotra_f0600_kredit";
    // The customer number and the balance come from kredit, the other values from the table named
    // above. There is no step for the identity number, the debtor group code or the two collateral
    // fields, so the account does not supply them.
    d.accountFill = {{"nomor_cif", "kredit", "nasabah_id"},
                     {"baki_debet", "kredit", "pokok_saldo_akhir"},
                     {"sandi_kantor", f0600, "sandi_kantor"},
                     {"sandi_jenis", f0600, "jenis"},
                     {"sandi_jenis_debitur", f0600, "jenis_debitur"},
                     {"sandi_sektor_ekonomi", f0600, "sektor_ekonomi"},
                     {"sandi_kategori_usaha", f0600, "kategori_usaha"},
                     {"suku_bunga_persentase", f0600, "suku_bunga_persentase"},
                     {"sandi_suku_bunga_cara_hitung", f0600, "suku_bunga_cara_hitung"},
                     {"plafon_awal", f0600, "plafon_awal"},
                     {"plafon_efektif", f0600, "plafon_efektif"},
                     {"tgl_mulai", f0600, "jangka_waktu_mulai"},
                     {"tgl_jt_tempo", f0600, "jangka_waktu_jatuh_tempo"}};
    // Only stored here, not run. The dialog's constructor calls CR006Descriptor(), and doing that
    // while build() is still running would enter the initialisation of the static below a second
    // time.
    d.createEntry = [](QWidget* parent) {
        return new Tfr_EntryFormKivuCR006(parent);
    };
    return d;
}
} // namespace

// Built on the first call, then returned as the same object. Both windows of the form and the
// registry key depend on that one address.
const FormDescriptor& CR006Descriptor() {
    static const FormDescriptor d = build();
    return d;
}
