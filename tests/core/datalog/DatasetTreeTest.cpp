/*
 * Tests the dataset tree: a root holding device nodes, each holding dataset nodes whose header is
 * parsed from an info line. The cases cover how flags spread from a dataset to its sub datasets
 * and from the tree to every node, the removal of flagged and empty nodes, the breadth-first
 * traversal with its skip and stop answers, and the iterator over a dataset's data objects.
 */
#include "datalog/DatasetTree.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

// The header is parsed before the node takes ownership of it, and the info line's last field
// becomes the header's Comment().
CDatasetNode* AddDataset(CDeviceNode* dev, const char* info) {
  CDatasetNode* node = dev->AddDataset();
  auto h = std::make_unique<CDatasetHeader>();
  EXPECT_TRUE(h->ParseInfo(info, true));
  node->SetHeader(std::move(h));
  return node;
}

TEST(DatasetTree, ClearingAnEmptyTreeLeavesItEmpty) {
  CDatasetTree tree;
  tree.Clear();
  EXPECT_EQ(tree.DeviceCount(), 0u);
  EXPECT_FALSE(tree.HasDatasets());
}

// A dataset's own flag sets or clears all its sub datasets at once; the tree-wide SetAllFlags
// reaches devices and sub datasets alike.
TEST(DatasetTree, DatasetFlagSelectsEverySubDataset) {
  CDatasetTree tree;
  auto* dev = tree.AddDevice(std::make_unique<CDevice>("A2"));
  auto* ds = AddDataset(dev, "3,SPEC,MAN,07.03.07,14:05:30,c");
  ds->SetFlag(true);
  EXPECT_TRUE(ds->Header()->AllSelected());
  ds->SetFlag(false);
  EXPECT_FALSE(ds->Header()->AnySelected());
  tree.SetAllFlags(true);
  EXPECT_TRUE(dev->Flag());
  EXPECT_TRUE(ds->Header()->AllSelected());
}

TEST(DatasetTree, RemoveFlaggedRemovesDevicesThenDatasets) {
  CDatasetTree tree;
  auto* a = tree.AddDevice(std::make_unique<CDevice>("A"));
  auto* b = tree.AddDevice(std::make_unique<CDevice>("B"));
  AddDataset(a, "1,SPEC,MAN,07.03.07,14:05:30,a1");
  AddDataset(b, "1,VAL,MAN,07.03.07,14:05:30,b1");
  auto* b2 = AddDataset(b, "1,VAL,MAN,07.03.07,14:05:31,b2");
  AddDataset(b, "1,VAL,MAN,07.03.07,14:05:32,b3");
  a->SetFlag(true);
  b2->SetFlag(true);
  // Flagged device A goes with its dataset, flagged b2 goes alone, and b3 moves up to index 1.
  tree.RemoveFlagged();
  ASSERT_EQ(tree.DeviceCount(), 1u);
  EXPECT_EQ(tree.DeviceAt(0)->Device().SerialNumber(), "B");
  ASSERT_EQ(tree.DeviceAt(0)->DatasetCount(), 2u);
  EXPECT_EQ(tree.DeviceAt(0)->DatasetAt(1)->Header()->Comment(), "b3");
  EXPECT_EQ(tree.FindDevice("B"), tree.DeviceAt(0));
  // FindDevice matches the serial number exactly, so lower-case b finds nothing.
  EXPECT_EQ(tree.FindDevice("b"), nullptr);
}

TEST(DatasetTree, TraversalIsBreadthFirstAndCanSkipOrStop) {
  CDatasetTree tree;
  auto* a = tree.AddDevice(std::make_unique<CDevice>("A"));
  auto* b = tree.AddDevice(std::make_unique<CDevice>("B"));
  auto* a1 = AddDataset(a, "1,SPEC,MAN,07.03.07,14:05:30,a1");
  auto* b1 = AddDataset(b, "1,SPEC,MAN,07.03.07,14:05:30,b1");
  std::vector<DatasetNodeBase*> seen;
  tree.Traverse([&](DatasetNodeBase& n) {
    seen.push_back(&n);
    return VisitResult::Continue;
  });
  // The root comes first, then both devices, then the datasets, rather than device by device.
  EXPECT_EQ(seen, (std::vector<DatasetNodeBase*>{&tree, a, b, a1, b1}));
  seen.clear();
  tree.Traverse([&](DatasetNodeBase& n) {
    seen.push_back(&n);
    return &n == a ? VisitResult::SkipChildren : VisitResult::Continue;
  });
  EXPECT_EQ(seen, (std::vector<DatasetNodeBase*>{&tree, a, b, b1}));
  seen.clear();
  tree.Traverse([&](DatasetNodeBase& n) {
    seen.push_back(&n);
    return &n == a ? VisitResult::Stop : VisitResult::Continue;
  });
  // Stop at a ends the walk at once, so only the root and a are seen.
  EXPECT_EQ(seen.size(), 2u);
}

TEST(DatasetTree, DataObjectsByIndex) {
  CDatasetTree tree;
  auto* ds = AddDataset(tree.AddDevice(std::make_unique<CDevice>("A")), "2,VAL,MAN,07.03.07,14:05:30,c");
  ds->AddData(CreateDatasetData(dstype::kVal));
  auto it = ds->GetDataIterator();
  EXPECT_TRUE(it.HasNext());
  EXPECT_NE(it.Next(), nullptr);
  EXPECT_FALSE(it.HasNext());
  EXPECT_NE(it.GetAt(0), nullptr);
  // GetAt past the last data object gives null rather than failing.
  EXPECT_EQ(it.GetAt(1), nullptr);
  tree.RemoveEmptyDevices();
  EXPECT_EQ(tree.DeviceCount(), 1u);
  tree.AddDevice(std::make_unique<CDevice>("empty"));
  // Only the device without datasets is removed.
  tree.RemoveEmptyDevices();
  EXPECT_EQ(tree.DeviceCount(), 1u);
}

}  // namespace
}  // namespace zep
