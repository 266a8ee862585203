#pragma once
// A dataset store filled from record texts, for the export tests.
#include "datalog/DatasetTree.h"
#include "support/RecordText.h"

#include <gtest/gtest.h>

namespace zep::test {

inline std::unique_ptr<CDatasetData> MakeRecord(const std::string& type, const std::string& values,
                                                std::map<int, std::string> overrides = {},
                                                const std::string& comment = "roof") {
  auto d = CreateDatasetData(TypeCodeOf(type));
  EXPECT_TRUE(d->ParseRecord(RecordText(type, 3, values, std::move(overrides)), comment, 3)) << type << values;
  return d;
}

// A dataset of `subs` VAL sub-datasets (SPEC when `type` says so) with every sub-dataset selected.
inline CDatasetNode* AddDataset(CDeviceNode* dev, const std::string& type, int subs, const std::string& values,
                                const std::string& comment = "roof") {
  CDatasetNode* node = dev->AddDataset();
  auto h = std::make_unique<CDatasetHeader>();
  EXPECT_TRUE(h->ParseInfo(std::to_string(subs) + "," + type + ",MAN,07.03.07,14:05:30," + comment, true));
  node->SetHeader(std::move(h));
  for (int i = 0; i < subs; ++i) node->AddData(MakeRecord(type, values, {}, comment));
  node->SetFlag(true);
  return node;
}

}  // namespace zep::test
