/*
 * Binds the OP001 descriptor to the generic list window and the generic entry dialog. Both classes
 * add only a constructor, so what sets this form apart comes from OP001Descriptor().
 */
#pragma once

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/liquidity_operations/OP001Descriptor.h"

namespace kivu {

class Tfr_FormKivuOP001 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuOP001(QWidget* parent = nullptr) : Tfr_ReportList(OP001Descriptor(), parent) {}
};

class Tfr_EntryFormKivuOP001 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuOP001(QWidget* parent = nullptr) : Tfr_ReportEntry(OP001Descriptor(), parent) {}
};

} // namespace kivu
