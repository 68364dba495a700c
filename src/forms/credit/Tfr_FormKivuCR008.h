/*
 * Gives CR008 its list and entry windows by passing one shared descriptor to the general base
 * classes; a change to that descriptor therefore reaches both windows.
 */
#pragma once

#include "forms/credit/CR008Descriptor.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_ReportList.h"

namespace kivu {

class Tfr_FormKivuCR008 : public Tfr_ReportList {
    Q_OBJECT
public:
    explicit Tfr_FormKivuCR008(QWidget* parent = nullptr) : Tfr_ReportList(CR008Descriptor(), parent) {}
};

class Tfr_EntryFormKivuCR008 : public Tfr_ReportEntry {
    Q_OBJECT
public:
    explicit Tfr_EntryFormKivuCR008(QWidget* parent = nullptr) : Tfr_ReportEntry(CR008Descriptor(), parent) {}
};

} // namespace kivu
