#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QList>
#include <QString>

// The eleven weekly forms by their registry code ("0001", the console's button suffix) and their form
// code ("CR007-A"), in kode_form order; a form whose list window is not built yet has no descriptor.
struct CatalogForm {
    QString kodeForm;
    QString code;
    const FormDescriptor* descriptor = nullptr;
};

const QList<CatalogForm>& FormCatalog();
// A form named by its form code ("CR007-A", also "cr007-a" or "CR007") or its registry code ("0001");
// nullptr for a name that is neither.
const CatalogForm* FindForm(const QString& name);
// The descriptor of a registry code; nullptr when that form is not built.
const FormDescriptor* DescriptorOf(const QString& kodeForm);
