#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// CR007-A: top-up debtors with the largest plafond.
const FormDescriptor& CR007Descriptor();

} // namespace kivu
