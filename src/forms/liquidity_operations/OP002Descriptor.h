#pragma once

#include "forms/logic/FormDescriptor.h"

// OP002-A: placements with other banks.
const FormDescriptor& OP002Descriptor();
