/*
 * Binds the LQ003 and LQ004 descriptors to the general list and entry windows, with no behaviour
 * of its own. List and entry of one form have to be given the same descriptor, or the dialog would
 * edit other columns than the list shows.
 */
#pragma once

#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"
#include "forms/liquidity_operations/LQ003Descriptor.h"

namespace kivu {

class Tfr_FormKivuLQ003 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuLQ003(QWidget* parent = nullptr) : Tfr_ReportList(LQ003Descriptor(), parent) {}
};

class Tfr_EntryFormKivuLQ003 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuLQ003(QWidget* parent = nullptr) : Tfr_ReportEntry(LQ003Descriptor(), parent) {}
};

class Tfr_FormKivuLQ004 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuLQ004(QWidget* parent = nullptr) : Tfr_ReportList(LQ004Descriptor(), parent) {}
};

class Tfr_EntryFormKivuLQ004 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuLQ004(QWidget* parent = nullptr) : Tfr_ReportEntry(LQ004Descriptor(), parent) {}
};

} // namespace kivu
