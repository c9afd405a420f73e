#pragma once

// Our output is written from every moment of a run, so it may not know the run.
#include "app/run/program.h"
