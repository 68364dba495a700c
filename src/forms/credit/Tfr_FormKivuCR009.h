/*
 * Gives CR009 a list and an entry window class that differ from the other forms' classes only in
 * the descriptor handed to the base constructor.
 */
#pragma once

#include "forms/credit/CR009Descriptor.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"

namespace kivu {

class Tfr_FormKivuCR009 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuCR009(QWidget* parent = nullptr) : Tfr_ReportList(CR009Descriptor(), parent) {}
};

class Tfr_EntryFormKivuCR009 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuCR009(QWidget* parent = nullptr) : Tfr_ReportEntry(CR009Descriptor(), parent) {}
};

} // namespace kivu
