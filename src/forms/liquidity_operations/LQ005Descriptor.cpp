#include "forms/liquidity_operations/LQ005Descriptor.h"

#include "forms/liquidity_operations/RatioForm.h"
#include "forms/logic/EntryRules.h"

namespace kivu {

namespace {
const QString P = "tabungan_pada_bank_lain";
const QString U = "tabungan_bank_umum_lain_pada_bank";
const QString B = "tabungan_bpr_lain_pada_bank";
const QString Excess = "selisih_lebih_antar_bank";
const QString Liquid = "jumlah_alat_likuid";
const QString Current = "jumlah_kewajiban_lancar";
const QStringList kLiquidSources{"kas", "giro", Excess};
const QStringList kCurrentSources{"kewajiban_segera_dibayar", "tabungan", "deposito"};

// 1. The savings figure strictly larger than the other two, less those two (an empty box counts 0); with no such
//    figure (a tie for the largest) there is no excess: 0, as the import view writes it, never a negative one.
void excess(EntryFieldAccess& f) {
    const double p = f.amount(P), u = f.amount(U), b = f.amount(B);
    double value = 0;
    if ((p > u && p > b) || (u > p && u > b) || (b > p && b > u))
        value = qMax(p, qMax(u, b)) * 2 - (p + u + b);
    f.setAmount(Excess, value);
}

// A change runs the rules whose source it is; a changed result runs the next ones through its own change.
void derive(EntryFieldAccess& f, const QString& control) {
    if (control == P || control == U || control == B)
        excess(f);
    if (kLiquidSources.contains(control))
        RatioForm::Sum(f, {"giro", "kas", Excess}, Liquid);
    if (kCurrentSources.contains(control))
        RatioForm::Sum(f, kCurrentSources, Current);
    if (control == Liquid || control == Current)
        RatioForm::Percentage(f, Liquid, Current, "cash_ratio");
}

FormDescriptor build() {
    using T = ColumnType;
    FormDescriptor d = RatioForm::Slots("LQ005", "Pemantauan Cash Ratio Mingguan",
                                        "Form LQ005 - Entry Pemantauan Cash Ratio Mingguan");
    const QList<QPair<QString, QString>> amounts{{"kas", "Kas"},
                                                 {"giro", "Giro"},
                                                 {Excess, "Selisih lebih tabungan antar bank"},
                                                 {P, "Tabungan pada bank lain"},
                                                 {U, "Tabungan bank umum lain pada bank"},
                                                 {B, "Tabungan BPR lain pada bank"},
                                                 {Liquid, "Jumlah alat likuid"},
                                                 {"kewajiban_segera_dibayar", "Kewajiban yang segera dibayar"},
                                                 {"tabungan", "Tabungan"},
                                                 {"deposito", "Deposito berjangka"},
                                                 {Current, "Jumlah Kewajiban Lancar"},
                                                 {"cash_ratio", "Cash Ratio (%)"}};
    const QStringList derived{Excess, Liquid, Current, "cash_ratio"};
    for (const auto& [column, label] : amounts) {
        d.columns << ReportColumn{column, T::Number};
        d.fields << Fields::Amount(column, label, label, 1, {}, derived.contains(column));
    }
    d.grid = {{"periode_data", "Periode Data", CellFormat::Date},
              {"kas", "Kas", CellFormat::Amount},
              {"giro", "Giro", CellFormat::Amount},
              {Liquid, "Jumlah Alat Likuid", CellFormat::Amount},
              {Current, "Jumlah Kewajiban Lancar", CellFormat::Amount},
              {"cash_ratio", "Cash Ratio %", CellFormat::Amount}};
    d.totalColumn = "cash_ratio";
    d.totalLabel = "Total Cash Ratio %";
    // The view's columns by name, the derived ones as the view delivers them; its flag_detail is not used.
    d.importView = "view_imp_lq005";
    for (const QString& c : d.columnNames().mid(1))
        d.importMap << ImportMapping{c, c};
    d.importError = {"Error : Nasabah ID :", "periode_data", TextFormat::DateTextId};
    d.derive = derive;
    return d;
}
} // namespace

const FormDescriptor& LQ005Descriptor() {
    static const FormDescriptor d = build();
    return d;
}

} // namespace kivu
