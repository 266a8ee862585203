#pragma once
// The in-memory dataset store of a Read Out Data document: root -> one node per device (by serial
// number) -> one node per dataset (header plus one data object per sub-dataset received).
#include "datalog/DatasetData.h"
#include "datalog/DatasetHeader.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zep {

// The stored serial number of a device.
class CDevice {
 public:
  explicit CDevice(std::string serialNumber = {}) : serial_(std::move(serialNumber)) {}
  const std::string& SerialNumber() const { return serial_; }
  bool SameDevice(const CDevice& other) const { return serial_ == other.serial_; }

 private:
  std::string serial_;
};

class DatasetNodeBase;

// Visitor of the breadth-first traversal.
enum class VisitResult { Continue, SkipChildren, Stop };
using NodeVisitor = std::function<VisitResult(DatasetNodeBase&)>;

class DatasetNodeBase {
 public:
  virtual ~DatasetNodeBase() = default;
  DatasetNodeBase(const DatasetNodeBase&) = delete;
  DatasetNodeBase& operator=(const DatasetNodeBase&) = delete;

  DatasetNodeBase* Parent() const { return parent_; }
  bool Flag() const { return flag_; }
  virtual void SetFlag(bool flag) { flag_ = flag; }
  VisitResult Accept(const NodeVisitor& visitor) { return visitor(*this); }

  std::size_t ChildCount() const { return children_.size(); }
  DatasetNodeBase* ChildAt(std::size_t index) const;
  void RemoveChildAt(std::size_t index);
  void RemoveFlaggedChildren();
  // How many children were ever removed: an index over the children is stale once this changes.
  std::size_t Removals() const { return removals_; }

 protected:
  explicit DatasetNodeBase(DatasetNodeBase* parent) : parent_(parent) {}
  DatasetNodeBase* AppendChild(std::unique_ptr<DatasetNodeBase> child);

  DatasetNodeBase* parent_;
  bool flag_ = false;
  std::vector<std::unique_ptr<DatasetNodeBase>> children_;
  std::size_t removals_ = 0;
};

class CDatasetNode;

// Iterates over a dataset node's data objects.
class DataIterator {
 public:
  explicit DataIterator(const std::vector<std::unique_ptr<CDatasetData>>& data) : data_(data) {}
  bool HasNext() const { return next_ < data_.size(); }
  CDatasetData* Next() { return HasNext() ? data_[next_++].get() : nullptr; }
  // None at or beyond the number of data objects.
  CDatasetData* GetAt(std::size_t index) const { return index < data_.size() ? data_[index].get() : nullptr; }
  std::size_t Count() const { return data_.size(); }

 private:
  const std::vector<std::unique_ptr<CDatasetData>>& data_;
  std::size_t next_ = 0;
};

class CDatasetNode : public DatasetNodeBase {
 public:
  explicit CDatasetNode(DatasetNodeBase* parent) : DatasetNodeBase(parent) {}

  // Also sets or clears every sub-dataset selection of the header.
  void SetFlag(bool flag) override;

  CDatasetHeader* Header() const { return header_.get(); }
  void SetHeader(std::unique_ptr<CDatasetHeader> header) { header_ = std::move(header); }
  void AddData(std::unique_ptr<CDatasetData> data) { data_.push_back(std::move(data)); }
  DataIterator GetDataIterator() const { return DataIterator(data_); }
  std::size_t DataCount() const { return data_.size(); }
  CDatasetData* DataAt(std::size_t index) const { return index < data_.size() ? data_[index].get() : nullptr; }
  class CDeviceNode* DeviceNode() const;

 private:
  std::unique_ptr<CDatasetHeader> header_;
  std::vector<std::unique_ptr<CDatasetData>> data_;
};

struct CopyNumbering;  // datalog/ReceivedDataset.cpp

class CDeviceNode : public DatasetNodeBase {
 public:
  CDeviceNode(DatasetNodeBase* parent, std::unique_ptr<CDevice> device)
      : DatasetNodeBase(parent), device_(std::move(device)) {}

  const CDevice& Device() const { return *device_; }
  CDatasetNode* AddDataset();
  std::size_t DatasetCount() const { return ChildCount(); }
  CDatasetNode* DatasetAt(std::size_t index) const { return static_cast<CDatasetNode*>(ChildAt(index)); }
  // The copy numbers handed out so far (CopyNumberIn), so that adding many datasets stays linear.
  std::shared_ptr<CopyNumbering>& Copies() const { return copies_; }

 private:
  std::unique_ptr<CDevice> device_;
  mutable std::shared_ptr<CopyNumbering> copies_;
};

class CDatasetTree : public DatasetNodeBase {
 public:
  CDatasetTree() : DatasetNodeBase(nullptr) {}

  CDeviceNode* AddDevice(std::unique_ptr<CDevice> device);
  std::size_t DeviceCount() const { return ChildCount(); }
  CDeviceNode* DeviceAt(std::size_t index) const { return static_cast<CDeviceNode*>(ChildAt(index)); }
  // The device node with this serial number (case-sensitive), or none.
  CDeviceNode* FindDevice(const std::string& serialNumber) const;

  // Breadth-first from the root; the visitor may skip a node's children or stop.
  void Traverse(const NodeVisitor& visitor);
  void SetAllFlags(bool flag);
  // Removes flagged device nodes, then flagged dataset nodes of the remaining devices.
  void RemoveFlagged();
  // Removes every device node without datasets.
  void RemoveEmptyDevices();
  void Clear();
  bool HasDatasets() const;
};

}  // namespace zep
