#pragma once
// Datasets as a device sends them, for the archive tests.
#include <string>

#include "support/RecordText.h"
#include "datalog/DatasetTree.h"
#include "datalog/ReceivedDataset.h"

namespace zep::test {

// A VAL dataset of firmware 1.5.7 with `subs` sub-datasets; `comment` makes it a different dataset.
inline ReceivedDataset ValDataset(const std::string& serial, const std::string& comment, int subs = 1,
                                  const std::string& value = "-12.5") {
  ReceivedDataset d;
  d.serialNumber = serial;
  d.major = 1;
  d.minor = 5;
  d.patch = 7;
  d.info = std::to_string(subs) + ",VAL,MAN,07.03.07,14:05:30," + comment;
  for (int k = 0; k < subs; ++k)
    d.records.push_back(RecordText("VAL", 3, "2,OK,OK," + value + ",OK,0", {{343, "14:05:3" + std::to_string(k)}}));
  CDatasetTree tree;
  if (AddReceivedDataset(tree, d)) d.Summarise(*tree.DeviceAt(0)->DatasetAt(0));
  return d;
}

}  // namespace zep::test
