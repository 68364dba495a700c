/*
 * Describes the form for the stock of blank books, with one row per office, kind of book and date.
 * The dialog derives the closing stock from five amounts through stockRule, and
 * CoreImports::BookStock fills the table in place of a view import. As CoreImports.h has the
 * import use the dialog's stock rule, a change to stockRule concerns imported rows as well as
 * typed ones.
 */
#include "forms/liquidity_operations/OP003Descriptor.h"

#include "forms/liquidity_operations/CoreImports.h"
#include "forms/logic/EntryRules.h"

namespace kivu {

namespace {
// The order carries the signs: stockRule adds entries 0 and 1 and subtracts entries 2 to 4, so a
// reordered list gives wrong stocks without any error.
const QStringList kSources{"jumlah_stok_awal", "tambahan_stok", "jumlah_digunakan", "jumlah_rusak", "jumlah_hilang"};

// jumlah_stok_akhir := opening + added − used − damaged − lost; no condition, a negative result stays.
void stockRule(EntryFieldAccess& f, const QString& control) {
    // 100 opening, 50 added, 30 used, 5 damaged and 2 lost leave 113; 10 opening and 12 used leave
    // -2, which is kept.
    if (kSources.contains(control))
        f.setAmount("jumlah_stok_akhir", f.amount(kSources[0]) + f.amount(kSources[1]) - f.amount(kSources[2]) -
                                             f.amount(kSources[3]) - f.amount(kSources[4]));
}

FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = NamedDescriptor("OP003", "Pengelolaan Buku Tabungan dan Bilyet Deposito", "MyQFormOP003");
    // Set here as in LQ006, the other form whose import works from the report date PeriodEnd.
    d.periodEndOnly = true;
    d.columns = {{"flag_detail", T::Text, 1},     {"sandi_kantor", T::Text, 3},
                 {"jenis_buku", T::Text, 1},      {"tanggal", T::Date},
                 {"jumlah_stok_awal", T::Number}, {"tambahan_stok", T::Number},
                 {"jumlah_digunakan", T::Number}, {"jumlah_rusak", T::Number},
                 {"jumlah_hilang", T::Number},    {"jumlah_stok_akhir", T::Number}};
    // All three parts are needed: an office keeps several kinds of book, and each kind has a row
    // for each date.
    d.keyColumns = {"sandi_kantor", "jenis_buku", "tanggal"};
    // Opening stock and additions are not listed, so the figures of a line do not add up to its
    // closing stock by themselves.
    d.grid = {{"tanggal", "Tanggal", CellFormat::Date},
              {"sandi_kantor", "Sandi Kantor"},
              {"jenis_buku", "Jenis Buku"},
              {"jumlah_digunakan", "Jumlah Digunakan", CellFormat::Amount},
              {"jumlah_rusak", "Jumlah Rusak", CellFormat::Amount},
              {"jumlah_hilang", "Jumlah Hilang", CellFormat::Amount},
              {"jumlah_stok_akhir", "Jumlah Stok Akhir", CellFormat::Amount}};
    d.totalColumn = "jumlah_stok_akhir";
    d.totalLabel = "Total Stok Akhir";
    d.officeFilter = true;
    d.balanceColumn = "jumlah_stok_akhir";
    d.searchColumn = "jenis_buku";
    // The search looks in the list as it is filtered now.
    d.searchAppliesOfficeFilter = false;
    // Takes the place of importView and importMap, neither of which is set for this form.
    d.ownImport = CoreImports::BookStock;
    d.deleteLog = {{"Hapus Jenis Buku =", "jenis_buku"}, {" Tanggal =", "tanggal", TextFormat::DateTextId}};

    d.entryCaption = "Form OP003 - Enrty Pengelolaan Buku Tabungan dan Bilyet Deposito";
    // The five source amounts are typed; the closing stock carries the derived mark, as stockRule
    // writes it.
    d.fields = {Fields::Code("kantor", "Sandi Kantor", "Sandi Kantor", "sandi_kantor", "kantor", "keterangan"),
                Fields::Code("jenis_buku", "Jenis Buku", "Jenis Buku", "jenis_buku", "jenis_buku", "jenis_buku"),
                Fields::Date("tanggal", "Tanggal", "Tanggal", "tanggal"),
                Fields::Amount("jumlah_stok_awal", "Jumlah Stok Awal", "Jumlah Stok Awal"),
                Fields::Amount("tambahan_stok", "Tambahan Stok", "Tambahan Stok"),
                Fields::Amount("jumlah_digunakan", "Jumlah Digunakan", "Jumlah Digunakan"),
                Fields::Amount("jumlah_rusak", "Jumlah Dibatalkan karena Rusak/Salah Cetak",
                               "Jumlah Dibatalkan karena Rusak/Salah Cetak"),
                Fields::Amount("jumlah_hilang", "Jumlah Dibatalkan karena Hilang", "Jumlah Dibatalkan karena Hilang"),
                Fields::Amount("jumlah_stok_akhir", "Jumlah Stok Akhir", "Jumlah Stok Akhir", 1, {}, true)};
    d.derive = stockRule;
    return d;
}
} // namespace

const FormDescriptor& OP003Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
