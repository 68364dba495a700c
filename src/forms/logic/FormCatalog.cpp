#include "forms/logic/FormCatalog.h"

#include "forms/credit/CR006Descriptor.h"
#include "forms/credit/CR007Descriptor.h"
#include "forms/credit/CR008Descriptor.h"
#include "forms/credit/CR009Descriptor.h"
#include "forms/liquidity_operations/LQ003Descriptor.h"
#include "forms/liquidity_operations/LQ005Descriptor.h"
#include "forms/liquidity_operations/LQ006Descriptor.h"
#include "forms/liquidity_operations/OP001Descriptor.h"
#include "forms/liquidity_operations/OP002Descriptor.h"
#include "forms/liquidity_operations/OP003Descriptor.h"

const QList<CatalogForm>& FormCatalog() {
    static const QList<CatalogForm> forms{
        {"0000", "CR006-A", &CR006Descriptor()}, {"0001", "CR007-A", &CR007Descriptor()},
        {"0002", "CR008-A", &CR008Descriptor()}, {"0003", "CR009-A", &CR009Descriptor()},
        {"0011", "OP001-A", &OP001Descriptor()}, {"0012", "OP002-A", &OP002Descriptor()},
        {"0100", "OP003-A", &OP003Descriptor()}, {"0800", "LQ003-A", &LQ003Descriptor()},
        {"0900", "LQ004-A", &LQ004Descriptor()}, {"0901", "LQ005-A", &LQ005Descriptor()},
        {"1000", "LQ006-A", &LQ006Descriptor()}};
    return forms;
}

const CatalogForm* FindForm(const QString& name) {
    const QString n = name.trimmed().toUpper();
    for (const CatalogForm& f : FormCatalog())
        if (n == f.kodeForm || n == f.code || n + "-A" == f.code)
            return &f;
    return nullptr;
}

const FormDescriptor* DescriptorOf(const QString& kodeForm) {
    for (const CatalogForm& f : FormCatalog())
        if (f.kodeForm == kodeForm)
            return f.descriptor;
    return nullptr;
}
