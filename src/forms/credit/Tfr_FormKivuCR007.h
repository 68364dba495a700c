/*
 * Gives CR007 its own list and entry window classes, both built on the same descriptor, so that
 * the registry can create them from a parent widget alone.
 */
#pragma once

#include "forms/credit/CR007Descriptor.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"

namespace kivu {

class Tfr_FormKivuCR007 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuCR007(QWidget* parent = nullptr) : Tfr_ReportList(CR007Descriptor(), parent) {}
};

class Tfr_EntryFormKivuCR007 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuCR007(QWidget* parent = nullptr) : Tfr_ReportEntry(CR007Descriptor(), parent) {}
};

} // namespace kivu
