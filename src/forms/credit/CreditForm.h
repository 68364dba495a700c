#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QHash>

// What the four credit forms share: the list slots, the first seven columns of their tables,
// the first five fields of their dialogs and the start of the account fill.
namespace CreditForm {

// code "CR007", title "Debitur Top-Up Plafon Terbesar"; the grid's fifth column is the form's kind column,
// its last the balance that is totalled (and, unless the form clears it, the balance condition).
FormDescriptor Slots(const QString& code, const QString& kodeForm, const QString& title, const QString& kindColumn,
                     const QString& kindTitle, const QString& balanceColumn, const QString& balanceTitle);
// flag_detail … no_rekening.
QList<ReportColumn> HeadColumns();
// nomor_cif, sandi_kantor, no_rekening, no_identitas, kode_kelompok_kredit.
QList<EntryField> HeadFields();
// nomor_cif from kredit.nasabah_id, the balance field from kredit.pokok_saldo_akhir, sandi_kantor.
QList<FillStep> HeadFill(const QString& balanceControl);
// The eight amounts of the top-up and decrease forms: column (and control) and label (and hint), in table order.
QList<QPair<QString, QString>> ChangeAmounts();
// Every table column but flag_detail from the view column of the same name, or of the name given.
QList<ImportMapping> MapByName(const FormDescriptor& d, const QHash<QString, QString>& viewNames);

inline const QString F0600 = "zotra_f0600_kredit";

} // namespace CreditForm
