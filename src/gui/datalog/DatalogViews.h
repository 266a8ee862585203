#pragma once
// The Read Out Data document and its two views: the dataset list on the left, the dataset pages on
// the right.
#include "gui/datalog/DatalogDatabaseView.h"
#include "gui/datalog/DatalogDoc.h"
#include "gui/datalog/DatalogDatasetView.h"
