#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class QWidget;

namespace kivu {

struct FormDescriptor;
class Tfr_ReportEntry;

// Opens the list window of one report form, modally, and destroys it when it closes.
// kodeForm is the registry code and console button suffix (the form catalogue).
// The console hands over its period; forms that take only the report date ignore periodStart.
// With a key the list opens on that row (or the nearest one). Returns false (nothing shown) for a form that has no
// list window.
bool OpenReportForm(const QString& kodeForm, const QDate& periodStart, const QDate& periodEnd, QWidget* parent,
                    const QVariantList& key = {});

// The entry dialog of a form (its own class, such as Tfr_EntryFormKivuCR007); the caller owns it.
Tfr_ReportEntry* CreateEntryDialog(const FormDescriptor& d, QWidget* parent);

} // namespace kivu
