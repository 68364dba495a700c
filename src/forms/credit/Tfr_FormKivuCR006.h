/*
 * Ties the general list and entry windows to the CR006 descriptor. The classes add nothing but
 * that choice; the form's content and behaviour settings sit in the descriptor.
 */
#pragma once

#include "forms/credit/CR006Descriptor.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"

namespace kivu {

class Tfr_FormKivuCR006 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuCR006(QWidget* parent = nullptr) : Tfr_ReportList(CR006Descriptor(), parent) {}
};

class Tfr_EntryFormKivuCR006 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuCR006(QWidget* parent = nullptr) : Tfr_ReportEntry(CR006Descriptor(), parent) {}
};

} // namespace kivu
