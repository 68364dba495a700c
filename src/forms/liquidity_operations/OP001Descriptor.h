#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// OP001-A: the daily cash mutation per office and day; imported day by day.
const FormDescriptor& OP001Descriptor();

} // namespace kivu
