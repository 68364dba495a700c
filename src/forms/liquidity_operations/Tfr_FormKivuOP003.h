/*
 * Pairs a list window and an entry dialog for form OP003. Both are built from the same descriptor
 * function, which keeps the columns listed and the fields edited in agreement.
 */
#pragma once

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/liquidity_operations/OP003Descriptor.h"

namespace kivu {

class Tfr_FormKivuOP003 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuOP003(QWidget* parent = nullptr) : Tfr_ReportList(OP003Descriptor(), parent) {}
};

class Tfr_EntryFormKivuOP003 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuOP003(QWidget* parent = nullptr) : Tfr_ReportEntry(OP003Descriptor(), parent) {}
};

} // namespace kivu
