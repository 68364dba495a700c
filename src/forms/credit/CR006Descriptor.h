#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// CR006-A: new debtors with the largest plafond.
const FormDescriptor& CR006Descriptor();

} // namespace kivu
