#pragma once
// Moved to the base layer; this include keeps code written against the old place building.
#include "base/OleDate.h"
