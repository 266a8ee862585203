/*
 * A three-level tree owns its nodes through unique_ptr: the root (CDatasetTree) holds device
 * nodes, and each device node holds dataset nodes. Removal works by flags: callers set flags, then
 * the remove methods erase the flagged nodes. Each erase bumps the parent's removals counter,
 * which tells holders of child indices that those indices are now stale. Traverse visits nodes
 * breadth-first, starting with the root itself.
 */
#include "datalog/DatasetTree.h"

#include <deque>

namespace zep {

DatasetNodeBase* DatasetNodeBase::ChildAt(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

void DatasetNodeBase::RemoveChildAt(std::size_t index) {
  if (index >= children_.size()) return;
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  ++removals_;
}

void DatasetNodeBase::RemoveFlaggedChildren() {
  // Walks backwards so that an erase at j only shifts entries that were already visited.
  for (std::size_t j = children_.size(); j-- > 0;)
    if (children_[j]->Flag()) RemoveChildAt(j);
}

DatasetNodeBase* DatasetNodeBase::AppendChild(std::unique_ptr<DatasetNodeBase> child) {
  children_.push_back(std::move(child));
  return children_.back().get();
}

void CDatasetNode::SetFlag(bool flag) {
  DatasetNodeBase::SetFlag(flag);
  // A dataset node's flag also selects or clears every sub-dataset of its header, so flagging a
  // dataset covers all of its parts.
  if (header_) header_->SelectAll(flag);
}

// The cast holds because AddDataset always passes the device node itself as parent.
CDeviceNode* CDatasetNode::DeviceNode() const { return static_cast<CDeviceNode*>(parent_); }

CDatasetNode* CDeviceNode::AddDataset() {
  return static_cast<CDatasetNode*>(AppendChild(std::make_unique<CDatasetNode>(this)));
}

CDeviceNode* CDatasetTree::AddDevice(std::unique_ptr<CDevice> device) {
  return static_cast<CDeviceNode*>(AppendChild(std::make_unique<CDeviceNode>(this, std::move(device))));
}

CDeviceNode* CDatasetTree::FindDevice(const std::string& serialNumber) const {
  // Linear scan with an exact, case-sensitive comparison; the first match wins.
  for (std::size_t i = 0; i < DeviceCount(); ++i)
    if (DeviceAt(i)->Device().SerialNumber() == serialNumber) return DeviceAt(i);
  return nullptr;
}

void CDatasetTree::Traverse(const NodeVisitor& visitor) {
  // The root goes first, so the visitor also sees the tree node. For two devices A and B, the
  // order is root, A, B, then A's datasets, then B's datasets.
  std::deque<DatasetNodeBase*> queue{this};
  while (!queue.empty()) {
    DatasetNodeBase* node = queue.front();
    queue.pop_front();
    VisitResult r = node->Accept(visitor);
    // Stop returns at once, leaving any queued nodes unvisited.
    if (r == VisitResult::Stop) return;
    if (r == VisitResult::SkipChildren) continue;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) queue.push_back(node->ChildAt(i));
  }
}

void CDatasetTree::SetAllFlags(bool flag) {
  Traverse([flag](DatasetNodeBase& n) {
    n.SetFlag(flag);
    return VisitResult::Continue;
  });
}

void CDatasetTree::RemoveFlagged() {
  // Backwards for the same reason as RemoveFlaggedChildren. A flagged device goes with all its
  // datasets, whatever their flags.
  for (std::size_t i = children_.size(); i-- > 0;) {
    auto& dev = static_cast<CDeviceNode&>(*children_[i]);
    if (dev.Flag()) {
      RemoveChildAt(i);
      continue;
    }
    dev.RemoveFlaggedChildren();
  }
}

void CDatasetTree::RemoveEmptyDevices() {
  for (std::size_t i = children_.size(); i-- > 0;)
    if (children_[i]->ChildCount() == 0) RemoveChildAt(i);
}

void CDatasetTree::Clear() {
  // SetAllFlags also flags the root, because Traverse visits it, so the root's flag is cleared
  // again afterwards.
  SetAllFlags(true);
  RemoveFlagged();
  flag_ = false;
}

bool CDatasetTree::HasDatasets() const {
  for (std::size_t i = 0; i < DeviceCount(); ++i)
    if (DeviceAt(i)->DatasetCount() > 0) return true;
  return false;
}

}  // namespace zep
