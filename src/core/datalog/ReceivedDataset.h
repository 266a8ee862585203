#pragma once
// A complete dataset as the device sent it: the reply texts the read-out received, kept so that the
// same dataset can be built again later (by this or a later version) exactly as the read-out built it.
#include <cstddef>
#include <string>
#include <vector>

namespace zep {

class CDatasetTree;
class CDatasetNode;
class CDatasetHeader;
class CDeviceNode;

struct ReceivedDataset {
  std::string serialNumber;
  int major = 0, minor = 0, patch = 0;  // firmware of the device that sent it
  std::string info;                     // the "DL_INFO?" reply, or "DL_DS_INFO?" for older firmware
  std::string comment;                  // the "DL_COMMENT?" reply (older firmware only)
  std::vector<std::string> records;     // the "DL_DATA?" replies, sub-dataset order

  // What a search needs, as the read-out parsed it.
  int type = 0;  // dstype code
  std::string storeMode;
  double dateTime = 0;  // OLE date of the dataset
  std::string commentText;
  int subCount = 0;
  std::size_t valueCount = 0;

  bool NewGeneration() const { return major > 1 || (major == 1 && minor >= 5); }
  // The summary fields above, from a parsed header and its data objects.
  void Summarise(const CDatasetNode& node);
};

// Takes each complete dataset of a read-out as it arrives (on the front-end thread).
class ReadoutRecorder {
 public:
  virtual ~ReadoutRecorder() = default;
  virtual void OnDatasetReceived(const ReceivedDataset& dataset) = 0;
  // The read-out ended (complete, stopped or failed).
  virtual void OnReadoutEnded() {}
};

// The copy number of a header not yet in `device`: how many earlier datasets of the device share
// its type, store mode and date/time. Linear over a sequence of adds (the device keeps the count).
int CopyNumberIn(const CDeviceNode& device, const CDatasetHeader& header);

// Parses `dataset` and adds it to `store` under its device, as the read-out adds what it reads.
// False, with the store unchanged, when a text does not parse.
bool AddReceivedDataset(CDatasetTree& store, const ReceivedDataset& dataset);

}  // namespace zep
