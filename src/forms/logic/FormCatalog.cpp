/*
 * Holds the table of weekly forms and answers look-ups by registry code, form code or trend place.
 * FormCatalog() turns kRows into CatalogForm entries once, on first use, calling each row's
 * descriptor factory as it goes. NamedDescriptor searches kRows directly, because a factory that
 * asked FormCatalog() for its row would re-enter a static still being built.
 */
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

#include <algorithm>

namespace kivu {

namespace {
struct Row {
    const char* kodeForm;
    const char* code;
    const char* table;
    ConsoleColumn column;
    int trendPosition;
    const char* trendLabel;
    const FormDescriptor& (*descriptor)();
};

using C = ConsoleColumn;
// The descriptors name themselves by their code and take registry code and table from here, so the rows hold
// factories: a descriptor is built only after this table.
const Row kRows[] = {
    {"0000", "CR006-A", "kivu_cr006", C::Credit, 3, "", CR006Descriptor},
    {"0001", "CR007-A", "kivu_cr007", C::Credit, 4, "", CR007Descriptor},
    {"0002", "CR008-A", "kivu_cr008", C::Credit, 5, "", CR008Descriptor},
    {"0003", "CR009-A", "kivu_cr009", C::Credit, 6, "", CR009Descriptor},
    {"0011", "OP001-A", "kivu_op001", C::Operations, 2, "", OP001Descriptor},
    {"0012", "OP002-A", "kivu_op002", C::Operations, -1, "", OP002Descriptor},
    {"0100", "OP003-A", "kivu_op003", C::Operations, -1, "", OP003Descriptor},
    {"0800", "LQ003-A", "kivu_lq003", C::Liquidity, -1, "", LQ003Descriptor},
    {"0900", "LQ004-A", "kivu_lq004", C::Liquidity, -1, "", LQ004Descriptor},
    {"0901", "LQ005-A", "kivu_lq005", C::Liquidity, 0, "Cash Ratio %", LQ005Descriptor},
    {"1000", "LQ006-A", "kivu_lq006", C::Liquidity, 1, "LDR %", LQ006Descriptor},
};

// The code must be upper case and end in "-A" for the short form to match: " cr007 " becomes
// "CR007", and "CR007-A" then equals the code. An empty name matches nothing in kRows.
bool names(const QString& name, const QString& kodeForm, const QString& code) {
    const QString n = name.trimmed().toUpper();
    return n == kodeForm || n == code || n + "-A" == code;
}
} // namespace

QString CatalogForm::ConsoleCaption() const {
    return "Form " + code + " - " + descriptor->title;
}

// LQ005-A has a label of its own and reads "LQ005-A Cash Ratio %"; a row with an empty label takes
// the descriptor's total label.
QString CatalogForm::TrendTitle() const {
    return code + " " + (trendLabel.isEmpty() ? descriptor->totalLabel : trendLabel);
}

const QList<CatalogForm>& FormCatalog() {
    static const QList<CatalogForm> forms = [] {
        QList<CatalogForm> all;
        // The entry keeps the address of what the factory returns, so a factory must return an
        // object that outlives the catalogue, not a temporary.
        for (const Row& r : kRows)
            all << CatalogForm{r.kodeForm, r.code, r.table, r.column, r.trendPosition, r.trendLabel, &r.descriptor()};
        return all;
    }();
    return forms;
}

const CatalogForm* FindForm(const QString& name) {
    for (const CatalogForm& f : FormCatalog())
        if (names(name, f.kodeForm, f.code))
            return &f;
    return nullptr;
}

// Compares exactly, without the trimming, case folding and form codes that FindForm accepts.
const FormDescriptor* DescriptorOf(const QString& kodeForm) {
    for (const CatalogForm& f : FormCatalog())
        if (f.kodeForm == kodeForm)
            return f.descriptor;
    return nullptr;
}

QStringList TrendForms() {
    QList<const CatalogForm*> trends;
    for (const CatalogForm& f : FormCatalog())
        if (f.trendPosition >= 0)
            trends << &f;
    // Keep positions distinct, since std::sort gives equal ones no fixed order. The present rows
    // yield 0901, 1000, 0011, 0000, 0001, 0002, 0003.
    std::sort(trends.begin(), trends.end(),
              [](const CatalogForm* a, const CatalogForm* b) { return a->trendPosition < b->trendPosition; });
    QStringList codes;
    for (const CatalogForm* f : trends)
        codes << f->kodeForm;
    return codes;
}

// Pass the code without its suffix, as it goes into the window names unchanged: "CR006" finds row
// CR006-A, takes "0000" and "kivu_cr006", and gives "fr_FormKivuCR006". A code without a row
// leaves kodeForm and table empty.
FormDescriptor NamedDescriptor(const QString& code, const QString& title, const QString& mainQueryName) {
    const auto row =
        std::find_if(std::begin(kRows), std::end(kRows), [&](const Row& r) { return names(code, r.kodeForm, r.code); });
    FormDescriptor d;
    if (row != std::end(kRows)) {
        d.kodeForm = row->kodeForm;
        d.table = row->table;
    }
    d.title = title;
    d.windowName = "fr_FormKivu" + code;
    d.caption = "Form " + code + " - " + title;
    d.mainQueryName = mainQueryName;
    d.entryName = "fr_EntryFormKivu" + code;
    d.entryGroup = "Data " + title;
    return d;
}

} // namespace kivu
