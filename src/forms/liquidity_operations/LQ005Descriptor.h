#pragma once

#include "forms/logic/FormDescriptor.h"

// LQ005-A: the weekly cash ratio, one row per report date.
const FormDescriptor& LQ005Descriptor();
