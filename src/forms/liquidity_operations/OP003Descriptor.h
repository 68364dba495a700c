#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// OP003-A: the stock of blank passbooks and deposit certificates per office, kind and date; its import reads
// the core schema.
const FormDescriptor& OP003Descriptor();

} // namespace kivu
