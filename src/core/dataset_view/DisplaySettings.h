#pragma once
// Moved to datalog (every dataset header carries one); this include keeps older code building.
#include "datalog/DisplaySettings.h"
