#pragma once

// A header of its own layer, named without the layer folder.
#include "unit1.h"
