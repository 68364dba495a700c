/*
 * Describes the daily cash form: its columns, list, dialog and the import that refills it day by
 * day. The closing balance comes about in two places, in SQL at the end of DailyCashImport and in
 * closingBalance here, and both have to keep the same formula.
 */
#include "forms/liquidity_operations/OP001Descriptor.h"

#include "forms/liquidity_operations/DailyCashImport.h"
#include "forms/logic/EntryRules.h"

namespace kivu {

namespace {
// The closing balance the import computes: opening + debit - credit.
void closingBalance(EntryFieldAccess& f, const QString& control) {
    // An opening of 500, a debit of 200 and a credit of 150 give 550. A change to saldo_akhir
    // itself matches no case, so it sets off no recalculation.
    if (control == "saldo_awal" || control == "debet" || control == "kredit")
        f.setAmount("saldo_akhir", f.amount("saldo_awal") + f.amount("debet") - f.amount("kredit"));
}

FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = NamedDescriptor("OP001", "Pemantauan Mutasi Kas Harian", "MyQFormOP001");
    // flag_detail has to stay first, because DailyCashImport drops the first name and writes its
    // own constant there.
    d.columns = {{"flag_detail", T::Text, 1}, {"sandi_kantor", T::Text, 3}, {"tanggal", T::Date},
                 {"saldo_awal", T::Number},   {"debet", T::Number},         {"kredit", T::Number},
                 {"saldo_akhir", T::Number}};
    // One row per office and day.
    d.keyColumns = {"sandi_kantor", "tanggal"};
    d.grid = {{"tanggal", "Tanggal", CellFormat::Date},         {"sandi_kantor", "Sandi Kantor"},
              {"saldo_awal", "Saldo Awal", CellFormat::Amount}, {"debet", "Debet", CellFormat::Amount},
              {"kredit", "Kredit", CellFormat::Amount},         {"saldo_akhir", "Saldo Akhir", CellFormat::Amount}};
    d.totalColumn = "saldo_akhir";
    d.totalLabel = "Total Saldo Akhir";
    d.officeFilter = true;
    d.balanceColumn = "saldo_akhir";
    d.searchColumn = "tanggal";
    // DailyCashImport reads the view's name from here; it selects the columns by name, so no
    // importMap is needed.
    d.importView = "view_imp_op001";
    d.ownImport = DailyCashImport;
    d.deleteLog = {{"Hapus Sandi Kantor=", "sandi_kantor"}, {" Tanggal=", "tanggal", TextFormat::ShortDate}};

    d.entryCaption = "Form OP001 - Entry  Pemantauan Mutasi Kas Harian";
    // The closing balance is typed: only the import recomputes it.
    d.fields = {Fields::Code("kantor", "Sandi Kantor", "Sandi Kantor", "sandi_kantor", "kantor", "keterangan"),
                Fields::Date("tanggal", "Tanggal", "Tanggal", "tanggal"),
                Fields::Amount("saldo_awal", "Saldo Awal Hari", "Saldo Awal Hari"),
                Fields::Amount("debet", "Debet", "Debet"),
                Fields::Amount("kredit", "Kredit", "Kredit"),
                Fields::Amount("saldo_akhir", "Saldo Akhir Hari", "Saldo Akhir Hari")};
    // Set as figures, where OP002 and OP003 set their rules as derive; the saldo_akhir field above
    // is not flagged as derived either.
    d.figures = closingBalance;
    return d;
}
} // namespace

const FormDescriptor& OP001Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
