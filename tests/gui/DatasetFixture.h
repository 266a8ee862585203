#pragma once
// Datasets built from device records, in a Read Out Data document with its two views, for the
// tests of the dataset list and the content pages.
#include <memory>
#include <string>
#include <vector>

#include "support/RecordText.h"
#include "gui/datalog/DatalogViews.h"
#include "datalog/DatasetTree.h"

namespace zep::test {

struct DatasetSpec {
  std::string type;    // "SPEC" ... "UTAB"
  std::string values;  // the type section of a generation-3 record
  std::map<int, std::string> settings = {};
  std::string date = "07.03.07", time = "14:05:30";
  std::string comment = "c";
  int subs = 1;  // further sub-datasets repeat the record one minute apart
};

// Adds a dataset to the first device node of `store` (made when missing).
inline CDatasetNode* AddDataset(CDatasetTree& store, const DatasetSpec& spec) {
  CDeviceNode* device = store.DeviceCount() ? store.DeviceAt(0) : store.AddDevice(std::make_unique<CDevice>("A-0001"));
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  const std::string info = std::to_string(spec.subs) + "," + spec.type + ",MAN," + spec.date + "," + spec.time + "," +
                           spec.comment;
  if (!header->ParseInfo(info, true)) return nullptr;
  const int type = header->Type();
  node->SetHeader(std::move(header));
  for (int s = 0; s < spec.subs; ++s) {
    auto settings = spec.settings;
    settings[342] = spec.date;
    const int minute = std::stoi(spec.time.substr(3, 2)) + s;
    settings[343] = spec.time.substr(0, 3) + (minute < 10 ? "0" : "") + std::to_string(minute) + spec.time.substr(5);
    auto data = CreateDatasetData(type);
    if (!data->ParseRecord(RecordText(spec.type, 3, spec.values, settings), spec.comment, 3)) return nullptr;
    if (s > 0) node->Header()->subDateTimes[static_cast<std::size_t>(s)] = data->DateTimeOf();
    node->AddData(std::move(data));
  }
  if (type == dstype::kList) node->Header()->listLength = static_cast<int>(
      static_cast<CListData*>(node->DataAt(0))->entries.size());
  return node;
}

// A Read Out Data document with both views, without an application or a device link.
struct DatalogWindow {
  gui::CDatalogDoc doc;
  gui::CDatalogDatabaseView* list;
  gui::CDatalogDatasetView* pages;
  std::unique_ptr<QWidget> top;

  DatalogWindow() : top(std::make_unique<QWidget>()) {
    doc.OnNewDocument();
    list = new gui::CDatalogDatabaseView(nullptr, top.get());
    pages = new gui::CDatalogDatasetView(top.get());
    list->AttachDocument(&doc);
    pages->AttachDocument(&doc);
    pages->SetDatabaseView(list);
    list->setGeometry(0, 0, 500, 400);
    pages->setGeometry(500, 0, 700, 500);
    top->resize(1200, 500);
    list->OnInitialUpdate();
    top->show();
  }
  ~DatalogWindow() {
    // Views go before the document they point to.
    top.reset();
  }
  CDatasetTree& Store() { return *doc.Store(); }
  // Announces the store as a finished read-out does.
  void Finished() { doc.UpdateAllViews(nullptr, UpdateHint::OperationEnded, nullptr); }
};

}  // namespace zep::test
