/*
 * Gives the cash ratio form its list and entry windows, both driven by LQ005Descriptor, so changes
 * to columns, fields or rules belong there and not here.
 */
#pragma once

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/liquidity_operations/LQ005Descriptor.h"

namespace kivu {

class Tfr_FormKivuLQ005 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuLQ005(QWidget* parent = nullptr) : Tfr_ReportList(LQ005Descriptor(), parent) {}
};

class Tfr_EntryFormKivuLQ005 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuLQ005(QWidget* parent = nullptr) : Tfr_ReportEntry(LQ005Descriptor(), parent) {}
};

} // namespace kivu
