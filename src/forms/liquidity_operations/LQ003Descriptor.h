#pragma once

#include "forms/logic/FormDescriptor.h"

namespace kivu {

// LQ003-A and LQ004-A: the ten customers with the largest funds in and out; twins but for their names.
const FormDescriptor& LQ003Descriptor();
const FormDescriptor& LQ004Descriptor();

} // namespace kivu
