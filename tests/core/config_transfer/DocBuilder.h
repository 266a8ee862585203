/*
 * Helpers that append device records to a configuration document and read back a table item's long
 * name or device slot by kind and index.
 */
#pragma once
// Builds configuration documents for the transfer tests from device records.
#include <gtest/gtest.h>

#include <string>

#include "base/TextHelpers.h"
#include "config/ConfigDoc.h"

namespace zep::test {

// Splits the record at commas and carriage returns, fails the test with the record text if it does
// not parse, and sets the slot only on table items.
inline CConfigItem* AddItem(CAbstractConfigDoc& doc, TableKind kind, const std::string& record, int deviceSlot = 0) {
  auto item = doc.CreateItem(ToInt(kind));
  EXPECT_TRUE(item->ReadDeviceRecord(SplitFields(record, ",\r"))) << record;
  if (auto* tableItem = dynamic_cast<CTableItem*>(item.get())) tableItem->deviceSlot = deviceSlot;
  return doc.AppendItem(kind, std::move(item));
}

inline std::string LongNameOf(const CAbstractConfigDoc& doc, TableKind kind, int index) {
  return dynamic_cast<const CTableItem&>(*doc.GetTable(kind)[static_cast<size_t>(index)]).LongName().Value();
}

inline int SlotOf(const CAbstractConfigDoc& doc, TableKind kind, int index) {
  return dynamic_cast<const CTableItem&>(*doc.GetTable(kind)[static_cast<size_t>(index)]).deviceSlot;
}

}  // namespace zep::test
