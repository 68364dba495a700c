#include "forms/framework/FormRegistry.h"

#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/framework/FormWidgets.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"

#include <functional>
#include <map>
#include <memory>

namespace {
using Factory = std::function<Tfr_ReportList*(QWidget*)>;

const std::map<QString, Factory>& factories() {
    static const std::map<QString, Factory> all{
        {"0000",
         [](QWidget* p) {
             return new Tfr_FormKivuCR006(p);
         }},
        {"0800",
         [](QWidget* p) {
             return new Tfr_FormKivuLQ003(p);
         }},
        {"0900",
         [](QWidget* p) {
             return new Tfr_FormKivuLQ004(p);
         }},
    };
    return all;
}
} // namespace

bool OpenReportForm(const QString& kodeForm, const QDate& periodStart, const QDate& periodEnd, QWidget* parent) {
    const auto it = factories().find(kodeForm);
    if (it == factories().end())
        return false;
    std::unique_ptr<Tfr_ReportList> list(it->second(parent));
    if (!list->Descriptor().periodEndOnly)
        list->PeriodStart = periodStart;
    list->PeriodEnd = periodEnd;
    RunReported([&] { list->OpenList(); });
    list->exec();
    return true;
}
