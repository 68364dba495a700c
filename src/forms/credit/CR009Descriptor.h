#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// CR009-A: debtors with a quality change, by largest outstanding balance.
const FormDescriptor& CR009Descriptor();

} // namespace kivu
