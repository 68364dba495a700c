/*
 * Gives form OP002 its list window and its entry dialog. Each class only hands OP002Descriptor()
 * to its framework base, so form-specific changes belong in the descriptor.
 */
#pragma once

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/liquidity_operations/OP002Descriptor.h"

namespace kivu {

class Tfr_FormKivuOP002 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuOP002(QWidget* parent = nullptr) : Tfr_ReportList(OP002Descriptor(), parent) {}
};

class Tfr_EntryFormKivuOP002 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuOP002(QWidget* parent = nullptr) : Tfr_ReportEntry(OP002Descriptor(), parent) {}
};

} // namespace kivu
