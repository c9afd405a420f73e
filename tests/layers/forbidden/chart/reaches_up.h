#pragma once

// The chart may not know the window framework.
#include "framework/form/form.h"
