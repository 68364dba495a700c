/*
 * Describes the loan-to-deposit form on top of the slots that RatioForm supplies, and adds its
 * amounts, its rules and its own import. An edit in the dialog reaches derive, which writes a
 * total; that total's own change comes back to derive and yields the ratio. The name constants tie
 * the rules to the columns and fields, so a renamed column has to be changed there.
 */
#include "forms/liquidity_operations/LQ006Descriptor.h"

#include "forms/liquidity_operations/CoreImports.h"
#include "forms/liquidity_operations/RatioForm.h"
#include "forms/logic/EntryRules.h"

namespace kivu {

namespace {
const QString Loans = "jumlah_kredit_yang_diberikan";
const QString Funds = "jumlah_komponen_dana";
// Serves both as the addends of the total and, by index, as the columns in build, so an added or
// moved entry has to be followed there.
const QStringList kLoanSources{"kredit_pada_bank_lain_lebih_3bulan", "kredit_pada_pihak_ke3_non_bank"};
const QStringList kFundSources{"simpanan_pihak_ke3",
                               "pinjaman_dari_bank_indonesia",
                               "deposito_dari_bank_lain_lebih_3bulan",
                               "pinjaman_dari_bank_lain_lebih_3bulan",
                               "pinjaman_diterima_non_bank_lebih_3bulan",
                               "pinjaman_diperhitungkan_modal",
                               "modal_inti"};

// Works in two rounds: loans of 30 and 50 set the total to 80, and the change of that total,
// against funds of 100, sets ldr to 80. The chain ends there, as ldr is no source of any rule.
void derive(EntryFieldAccess& f, const QString& control) {
    if (kLoanSources.contains(control))
        RatioForm::Sum(f, kLoanSources, Loans);
    if (kFundSources.contains(control))
        RatioForm::Sum(f, kFundSources, Funds);
    if (control == Loans || control == Funds)
        RatioForm::Percentage(f, Loans, Funds, "ldr");
}

FormDescriptor build() {
    FormDescriptor d = RatioForm::Slots("LQ006", "Pemantauan Loan to Deposit Ratio (LDR)",
                                        "Form LQ006 -  Entry Pemantauan Loan to Deposit Ratio (LDR)");
    d.periodEndOnly = true;
    // The order here is the order of both the table columns and the dialog fields, after the date
    // that Slots has put first.
    const QList<QPair<QString, QString>> amounts{
        {kLoanSources[0], "Kredit kepada bank lain lebih dari 3 bulan"},
        {kLoanSources[1], "Kredit kepada pihak ketiga bukan bank"},
        {Loans, "Jumlah Kredit yang Diberikan"},
        {kFundSources[0], "Simpanan Pihak Ketiga"},
        {kFundSources[1], "Pinjaman dari Bank Indonesia"},
        {kFundSources[2], "Deposito dari bank lain lebih dari 3 bulan"},
        {kFundSources[3], "Pinjaman dari bank lain lebih dari 3 bulan"},
        {kFundSources[4], "Pinjaman yang diterima dari pihak ketiga bukan bank lebih dari 3 bulan"},
        {kFundSources[5], "Pinjaman yang dapat diperhitungkan sebagai modal inti tambahan s.d. 3 bulan"},
        {kFundSources[6], "Modal Inti"},
        {Funds, "Jumlah Komponen Dana"},
        {"ldr", "LDR"}};
    for (const auto& [column, label] : amounts) {
        d.columns << ReportColumn{column, ColumnType::Number};
        // The last argument is true for the three results that derive writes and false for the
        // amounts that are typed.
        d.fields << Fields::Amount(column, label, label, 1, {}, column == Loans || column == Funds || column == "ldr");
    }
    d.grid = {{"periode_data", "Periode Data", CellFormat::Date},
              {Loans, "Jumlah Kredit Yang diberikan", CellFormat::Amount},
              {Funds, "Jumlah Komponen Dana", CellFormat::Amount},
              {"ldr", "LDR %", CellFormat::Amount}};
    d.totalColumn = "ldr";
    d.totalLabel = "Total LDR %";
    d.derive = derive;
    // No importView or importMap is set, as this function does the whole import.
    d.ownImport = CoreImports::LoanToDeposit;
    return d;
}
} // namespace

const FormDescriptor& LQ006Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
