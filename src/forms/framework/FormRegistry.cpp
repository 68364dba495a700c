/*
 * Connects each form's descriptor with the window classes that show it. A form code is first
 * turned into a descriptor, whose address then finds the functions that create the list and the
 * entry dialog. Matching goes by address, so the descriptor functions have to return the same
 * object on every call.
 */
#include "forms/framework/FormRegistry.h"

#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/credit/Tfr_FormKivuCR007.h"
#include "forms/credit/Tfr_FormKivuCR008.h"
#include "forms/credit/Tfr_FormKivuCR009.h"
#include "forms/framework/FormWidgets.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ005.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ006.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP001.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP002.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP003.h"
#include "forms/logic/FormCatalog.h"

#include <functional>
#include <map>
#include <memory>

namespace kivu {

namespace {
struct Windows {
    std::function<Tfr_ReportList*(QWidget*)> list;
    std::function<Tfr_ReportEntry*(QWidget*)> entry;
};

// Neither function creates a window until it is called, so filling the registry needs no widgets.
template <class List, class Entry> Windows windows() {
    return {[](QWidget* p) { return new List(p); },
            [](QWidget* p) {
                return new Entry(p);
            }};
}

// The windows of each form by its descriptor; the catalogue maps the registry code to the descriptor.
const std::map<const FormDescriptor*, Windows>& registry() {
    // Filled on the first call, which also builds the descriptors named here. A new form needs a
    // line here, or OpenReportForm returns false for it.
    static const std::map<const FormDescriptor*, Windows> all{
        {&CR006Descriptor(), windows<Tfr_FormKivuCR006, Tfr_EntryFormKivuCR006>()},
        {&CR007Descriptor(), windows<Tfr_FormKivuCR007, Tfr_EntryFormKivuCR007>()},
        {&CR008Descriptor(), windows<Tfr_FormKivuCR008, Tfr_EntryFormKivuCR008>()},
        {&CR009Descriptor(), windows<Tfr_FormKivuCR009, Tfr_EntryFormKivuCR009>()},
        {&OP001Descriptor(), windows<Tfr_FormKivuOP001, Tfr_EntryFormKivuOP001>()},
        {&OP002Descriptor(), windows<Tfr_FormKivuOP002, Tfr_EntryFormKivuOP002>()},
        {&OP003Descriptor(), windows<Tfr_FormKivuOP003, Tfr_EntryFormKivuOP003>()},
        {&LQ003Descriptor(), windows<Tfr_FormKivuLQ003, Tfr_EntryFormKivuLQ003>()},
        {&LQ004Descriptor(), windows<Tfr_FormKivuLQ004, Tfr_EntryFormKivuLQ004>()},
        {&LQ005Descriptor(), windows<Tfr_FormKivuLQ005, Tfr_EntryFormKivuLQ005>()},
        {&LQ006Descriptor(), windows<Tfr_FormKivuLQ006, Tfr_EntryFormKivuLQ006>()},
    };
    return all;
}
} // namespace

bool OpenReportForm(const QString& kodeForm, const QDate& periodStart, const QDate& periodEnd, QWidget* parent,
                    const QVariantList& key) {
    const auto it = registry().find(DescriptorOf(kodeForm));
    if (it == registry().end())
        return false;
    std::unique_ptr<Tfr_ReportList> list(it->second.list(parent));
    // The period has to be set before OpenList below. For a form that takes only the report date,
    // PeriodStart keeps the value the window gave it.
    if (!list->Descriptor().periodEndOnly)
        list->PeriodStart = periodStart;
    list->PeriodEnd = periodEnd;
    // A KivuError is shown to the clerk and ends this step, skipping Refresh if OpenList raised
    // it; the window still opens afterwards. Other exceptions pass through, and the unique_ptr
    // then deletes the window.
    RunReported([&] {
        list->OpenList();
        if (!key.isEmpty())
            list->Refresh(key);
    });
    list->exec();
    return true;
}

Tfr_ReportEntry* CreateEntryDialog(const FormDescriptor& d, QWidget* parent) {
    const auto it = registry().find(&d);
    // A descriptor without an entry, which includes a copy of a registered one, gets the general
    // entry dialog instead of a failure.
    return it != registry().end() ? it->second.entry(parent) : new Tfr_ReportEntry(d, parent);
}

} // namespace kivu
