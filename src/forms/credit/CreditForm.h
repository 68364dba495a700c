#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QHash>

namespace kivu {

// What the four credit forms share: the list slots, the first seven columns of their tables,
// the first five fields of their dialogs and the start of the account fill.
namespace CreditForm {

// code "CR007", title "Debitur Top-Up Plafon Terbesar"; the grid's fifth column is the form's kind column,
// its last the balance that is totalled (and, unless the form clears it, the balance condition).
FormDescriptor Slots(const QString& code, const QString& title, const QString& kindColumn, const QString& kindTitle,
                     const QString& balanceColumn, const QString& balanceTitle);
// flag_detail … no_rekening.
QList<ReportColumn> HeadColumns();
// nomor_cif, sandi_kantor, no_rekening, no_identitas, kode_kelompok_kredit.
QList<EntryField> HeadFields();
// nomor_cif from kredit.nasabah_id, the balance field from kredit.pokok_saldo_akhir, sandi_kantor.
QList<FillStep> HeadFill(const QString& balanceControl);
// jenis_debitur, sektor_ekonomi, kategori_usaha, suku_bunga_persentase, suku_bunga_cara_hitung: the loan's profile
// columns of the new-loan and quality forms.
QList<ReportColumn> ProfileColumns();
// The debtor kind code that every credit form asks.
EntryField DebtorKindField();
// jenis (kredit), jenis_debitur, sektor_ekonomi, kategori_usaha: the loan's codes of the new-loan and quality forms.
QList<EntryField> ProfileFields();
// suku_bunga_persentase and suku_bunga_cara_hitung (group "Suku Bunga"), jenis_agunan and nilai_agunan (group
// "Agunan"), all on the second page.
QList<EntryField> RateAndCollateralFields();
// The head fields, then each code field of the profile, in the order Edit fills them.
QStringList ProfileEditOrder();
// The debtor kind from the account's CreditAccountTable row.
FillStep DebtorKindFill();
// The profile codes and the rate from the account's CreditAccountTable row, after the head fill.
QList<FillStep> ProfileFill();
// The eight amounts of the top-up and decrease forms: column (and control) and label (and hint), in table order.
QList<QPair<QString, QString>> ChangeAmounts();
// The eight amounts as number columns and as amount fields.
QList<ReportColumn> ChangeAmountColumns();
QList<EntryField> ChangeAmountFields();
// The review's figures of the two change columns: typed, not computed, so either sign of the difference (after less
// before, or before less after) stands; a figure that is neither is worth a look. Same calling as derive.
void ChangeFigures(EntryFieldAccess& fields, const QString& control);
// Every table column but flag_detail from the view column of the same name, or of the name given.
QList<ImportMapping> MapByName(const FormDescriptor& d, const QHash<QString, QString>& viewNames);

inline const QString CreditAccountTable = "zotra_f0600_kredit";

} // namespace CreditForm

} // namespace kivu
