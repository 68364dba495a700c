#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// LQ005-A: the weekly cash ratio, one row per report date.
const FormDescriptor& LQ005Descriptor();

} // namespace kivu
