#pragma once
// The Read Out Data document and its two views: the dataset list on the left, the dataset pages on
// the right.
#include "datalog/DatalogDatabaseView.h"
#include "datalog/DatalogDoc.h"
#include "datalog/DatalogDatasetView.h"
