/*
 * Describes the form for placements with other banks, with an import that maps the view's columns
 * one to one. The closing balance is kept by one formula in two forms: closingBalance works it out
 * in the dialog, and the afterRows step does so in SQL for the imported rows. Whoever changes one
 * has to change the other, or typed and imported rows will disagree.
 */
#include "forms/liquidity_operations/OP002Descriptor.h"

#include "forms/logic/EntryRules.h"

#include "db/Tdm_bpr1.h"

namespace kivu {

namespace {
const QStringList kSources{"saldo_awal", "debet", "kredit"};

// saldo_akhir := (saldo_awal + debet) − kredit, whenever a source changes; no condition, no rounding.
void closingBalance(EntryFieldAccess& f, const QString& control) {
    // 1000 opening, 250 debit and 400 credit give 850. saldo_akhir is not among the sources, so
    // writing it starts no further round.
    if (kSources.contains(control))
        f.setAmount("saldo_akhir", (f.amount("saldo_awal") + f.amount("debet")) - f.amount("kredit"));
}

FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = NamedDescriptor("OP002", "Pemantauan Penempatan pada Bank Lain", "MyQFormOP002");
    // The number after a text type is the column's width; the account number has 25 places, which
    // matters because it is the key.
    d.columns = {{"flag_detail", T::Text, 1},
                 {"no_cif", T::Text, 20},
                 {"sandi_bank", T::Text, 6},
                 {"lokasi_bank", T::Text, 4},
                 {"no_rekening_bank", T::Text, 25},
                 {"jenis_penempatan", T::Text, 2},
                 {"saldo_awal", T::Number},
                 {"debet", T::Number},
                 {"kredit", T::Number},
                 {"saldo_akhir", T::Number}};
    // The account number alone is the key, so one customer can have several rows, but an account
    // has one row, whatever its bank or type.
    d.keyColumns = {"no_rekening_bank"};
    // Customer number, bank code and bank location are left out of the list and appear as fields
    // in the dialog.
    d.grid = {{"no_rekening_bank", "No. Rekening Bank"},        {"jenis_penempatan", "Jenis Penempatan"},
              {"saldo_awal", "Saldo Awal", CellFormat::Amount}, {"debet", "Debet", CellFormat::Amount},
              {"kredit", "Kredit", CellFormat::Amount},         {"saldo_akhir", "Saldo Akhir", CellFormat::Amount}};
    d.totalColumn = "saldo_akhir";
    d.totalLabel = "Total Saldo Akhir";
    d.searchColumn = "no_rekening_bank";
    d.importView = "view_imp_op002";
    // The nine columns after flag_detail map to themselves, so the view has to use the table's
    // names; a column added above is expected from the view as well.
    for (const QString& c : d.columnNames().mid(1))
        d.importMap << ImportMapping{c, c};
    // The key column is used to name a failing row, so the log line leads to one account.
    d.importError = {"Error : No Rek :", "no_rekening_bank"};
    // The view's own closing balance is replaced, also when single rows failed.
    d.afterRows = [](ReportImport& import) {
        import.Exec("UPDATE " + Tdm_bpr1::Table("kivu_op002") +
                        " SET `saldo_akhir` = (`saldo_awal` + `debet`) - `kredit`",
                    {}, "Error : Saldo Akhir :");
    };
    d.deleteLog = {{"Hapus No Cif =", "no_cif"}, {" No Rekening =", "no_rekening_bank"}};

    d.entryCaption = "Form OP002  - Entry Pemantauan Penempatan pada Bank Lain";
    // The customer number is taken as typed (no customer check); both texts are limited to their columns
    // on Tambah too, so that a server which cuts long texts cannot fold two accounts into one row.
    d.fields = {
        Fields::Text("nomor_cif", "Nomor CIF", "Nomor CIF", "no_cif", true),
        Fields::Text("no_rekening", "No Rekening", "Nomor Rekening", "no_rekening_bank", true),
        Fields::Code("bank", "Sandi Bank Penempatan", "Sandi Bank Penempatan", "sandi_bank", "sandi_bank", "nama_ljk"),
        Fields::Code("lokasi_bank", "Lokasi Bank", "Lokasi Bank", "lokasi_bank", "kab_kota", "kab_kota"),
        Fields::Code("jenis_penempatan", "Jenis Penempatan", "Jenis Penempatan", "jenis_penempatan", "jenis_penempatan",
                     "jenis_penempatan"),
        Fields::Amount("saldo_awal", "Saldo Awal Hari", "Saldo Awal Hari"),
        Fields::Amount("debet", "Debet", "Debet"),
        Fields::Amount("kredit", "Kredit", "Kredit"),
        Fields::Amount("saldo_akhir", "Saldo Akhir Hari", "Saldo Akhir Hari", 1, {}, true)};
    // Goes with the last argument of the saldo_akhir field above, which marks that amount as
    // derived; in OP001 the same field is left unmarked.
    d.derive = closingBalance;
    return d;
}
} // namespace

// Built on the first call and kept for the life of the program; every caller gets the same object.
const FormDescriptor& OP002Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
