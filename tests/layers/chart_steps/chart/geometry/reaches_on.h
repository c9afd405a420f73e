#pragma once

// The chart's geometry may not know how its texts are measured and kept.
#include "chart/text/measured_texts.h"
