#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// OP002-A: placements with other banks.
const FormDescriptor& OP002Descriptor();

} // namespace kivu
