/*
 * Builds the descriptors of two forms from one function, so that a change to columns, grid, import
 * or dialog reaches both. Code and direction word are the only inputs; title, window name, view
 * name and caption are put together from them. Each descriptor is built on first use and then
 * shared by reference.
 */
#include "forms/liquidity_operations/LQ003Descriptor.h"

namespace kivu {

namespace {
// code "LQ003" or "LQ004"; what "Masuk" or "Keluar": the funds in or out.
FormDescriptor build(const QString& code, const QString& what) {
    using T = ColumnType;
    using K = FieldKind;
    // For "LQ004" and "Keluar" this gives "10 Nasabah dengan Dana Keluar Terbesar", and the view
    // further down becomes view_imp_lq004.
    const QString title = "10 Nasabah dengan Dana " + what + " Terbesar";
    FormDescriptor d = NamedDescriptor(code, title, "MyQForm" + code);
    d.columns = {{"flag_detail", T::Text, 1},   {"no_cif", T::Text, 20},   {"nama_nasabah", T::Text, 150, "nama_cif"},
                 {"no_identitas", T::Text, 25}, {"jenis_dpk", T::Text, 1}, {"nominal", T::Number}};
    // The customer number alone identifies a row; jenis_dpk is named in the delete log but is not
    // part of the key.
    d.keyColumns = {"no_cif"};
    d.grid = {{"no_cif", "No. CIF"},
              {"nama_nasabah", "Nama Nasabah"},
              {"no_identitas", "No. Identitas"},
              {"jenis_dpk", "Jenis DPK"},
              {"nominal", "Nominal", CellFormat::Amount}};
    d.totalColumn = "nominal";
    d.totalLabel = "Total Nominal";
    d.searchColumn = "nama_nasabah";
    d.searchStripsDash = true;
    d.importView = "view_imp_" + code.toLower();
    // View column on the left, table column on the right; nasabah_id is the one that changes its
    // name.
    d.importMap = {{"nasabah_id", "no_cif"},
                   {"nama_nasabah", "nama_nasabah"},
                   {"no_identitas", "no_identitas"},
                   {"jenis_dpk", "jenis_dpk"},
                   {"nominal", "nominal"}};
    // Names the failing row by the view's column, nasabah_id, not by the table's no_cif.
    d.importError = {"Error : Nasabah ID :", "nasabah_id"};
    d.deleteLog = {{"Hapus No CIF=", "no_cif"}, {" Jenis DPK=", "jenis_dpk"}};

    d.entryCaption = "Form " + code + " - Entry Data " + title;
    // nama_nasabah is a column of the table but has no field of its own in the dialog.
    d.fields = {{"nomor_cif", "Nomor CIF", "Nomor CIF", K::Customer, true, false, "no_cif"},
                {"no_identitas", "No. Identitas", "No. Identitas", K::Text, true, true, "no_identitas"},
                {"sandi_jenis_dpk", "Jenis DPK/Simpanan dari Bank Lain", "Jenis DPK", K::Code, true, false, "jenis_dpk",
                 "kivu_ref_jenis_dpk", "jenis_dpk"},
                {"nominal", "Nominal", "Nominal", K::Amount, false, false, "nominal"}};
    return d;
}
} // namespace

const FormDescriptor& LQ003Descriptor() {
    static const FormDescriptor d = build("LQ003", "Masuk");
    return d;
}

const FormDescriptor& LQ004Descriptor() {
    static const FormDescriptor d = build("LQ004", "Keluar");
    return d;
}

} // namespace kivu
