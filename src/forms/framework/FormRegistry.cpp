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

#include <functional>
#include <map>
#include <memory>

namespace {
struct Windows {
    std::function<Tfr_ReportList*(QWidget*)> list;
    std::function<Tfr_ReportEntry*(QWidget*)> entry;
};

template <class List, class Entry> Windows windows() {
    return {[](QWidget* p) { return new List(p); },
            [](QWidget* p) {
                return new Entry(p);
            }};
}

const std::map<QString, Windows>& registry() {
    static const std::map<QString, Windows> all{
        {"0000", windows<Tfr_FormKivuCR006, Tfr_EntryFormKivuCR006>()},
        {"0001", windows<Tfr_FormKivuCR007, Tfr_EntryFormKivuCR007>()},
        {"0002", windows<Tfr_FormKivuCR008, Tfr_EntryFormKivuCR008>()},
        {"0003", windows<Tfr_FormKivuCR009, Tfr_EntryFormKivuCR009>()},
        {"0011", windows<Tfr_FormKivuOP001, Tfr_EntryFormKivuOP001>()},
        {"0012", windows<Tfr_FormKivuOP002, Tfr_EntryFormKivuOP002>()},
        {"0100", windows<Tfr_FormKivuOP003, Tfr_EntryFormKivuOP003>()},
        {"0800", windows<Tfr_FormKivuLQ003, Tfr_EntryFormKivuLQ003>()},
        {"0900", windows<Tfr_FormKivuLQ004, Tfr_EntryFormKivuLQ004>()},
        {"0901", windows<Tfr_FormKivuLQ005, Tfr_EntryFormKivuLQ005>()},
        {"1000", windows<Tfr_FormKivuLQ006, Tfr_EntryFormKivuLQ006>()},
    };
    return all;
}
} // namespace

bool OpenReportForm(const QString& kodeForm, const QDate& periodStart, const QDate& periodEnd, QWidget* parent,
                    const QVariantList& key) {
    const auto it = registry().find(kodeForm);
    if (it == registry().end())
        return false;
    std::unique_ptr<Tfr_ReportList> list(it->second.list(parent));
    if (!list->Descriptor().periodEndOnly)
        list->PeriodStart = periodStart;
    list->PeriodEnd = periodEnd;
    RunReported([&] {
        list->OpenList();
        if (!key.isEmpty())
            list->Refresh(key);
    });
    list->exec();
    return true;
}

Tfr_ReportEntry* CreateEntryDialog(const FormDescriptor& d, QWidget* parent) {
    const auto it = registry().find(d.kodeForm);
    return it != registry().end() ? it->second.entry(parent) : new Tfr_ReportEntry(d, parent);
}
