#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QList>
#include <QString>

namespace kivu {

// The console's three columns of form buttons.
enum class ConsoleColumn { Credit, Operations, Liquidity };

// The eleven weekly forms, one row each, in kode_form order: everything that says what a form is outside its
// descriptor. Adding a form is one row here plus its descriptor (and its windows in FormRegistry).
struct CatalogForm {
    QString kodeForm; // registry code, the console's button suffix and the file name's form part
    QString code;     // form code with its suffix, "CR007-A"
    QString table;    // report table
    ConsoleColumn column = ConsoleColumn::Credit;
    int trendPosition = -1; // place in the review window's trend list; -1: no trend
    QString trendLabel;     // the trend's title after the code; empty: the descriptor's total label
    const FormDescriptor* descriptor = nullptr;

    // The console button's caption: "Form CR007-A - " and the form's title.
    QString ConsoleCaption() const;
    QString TrendTitle() const;
};

const QList<CatalogForm>& FormCatalog();
// A form named by its form code ("CR007-A", also "cr007-a" or "CR007") or its registry code ("0001");
// nullptr for a name that is neither.
const CatalogForm* FindForm(const QString& name);
// The descriptor of a registry code; nullptr for an unknown code.
const FormDescriptor* DescriptorOf(const QString& kodeForm);
// The registry codes of the forms with a trend, in the trend list's order.
QStringList TrendForms();

} // namespace kivu
