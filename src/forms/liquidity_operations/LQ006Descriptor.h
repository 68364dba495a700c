#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// LQ006-A: the loan-to-deposit ratio, one row per report date; its import reads the core schema.
const FormDescriptor& LQ006Descriptor();

} // namespace kivu
