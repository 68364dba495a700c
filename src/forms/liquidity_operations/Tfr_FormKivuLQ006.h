/*
 * Gives the loan-to-deposit form its list and entry windows; both hand LQ006Descriptor to their
 * base class, which takes columns, rules and import from it.
 */
#pragma once

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/liquidity_operations/LQ006Descriptor.h"

namespace kivu {

class Tfr_FormKivuLQ006 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuLQ006(QWidget* parent = nullptr) : Tfr_ReportList(LQ006Descriptor(), parent) {}
};

class Tfr_EntryFormKivuLQ006 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuLQ006(QWidget* parent = nullptr) : Tfr_ReportEntry(LQ006Descriptor(), parent) {}
};

} // namespace kivu
