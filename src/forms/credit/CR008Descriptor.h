#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// CR008-A: debtors with the largest decrease in outstanding balance.
const FormDescriptor& CR008Descriptor();

} // namespace kivu
