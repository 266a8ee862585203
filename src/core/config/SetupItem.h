/*
 * Declares the setup item: a configuration item without row tables whose name, index, date and
 * time are properties and whose text is a plain UTF-8 string stored beside them. The editor sees
 * all four properties, while the grid shows only name, date and time. Copies come only from Clone,
 * through the private copy constructor, and equality adds the text comparison to the base
 * comparison.
 */
#pragma once
// Measurement setups: created by the device, kept with their text as the device describes them.
#include "base/OleDate.h"
#include "config/ConfigItem.h"

namespace zep {

class CSetupItem final : public CConfigItem {
 public:
  CSetupItem();
  TableKind GetTableKind() const override { return TableKind::Setups; }
  std::unique_ptr<CConfigItem> Clone() const override { return std::unique_ptr<CConfigItem>(new CSetupItem(*this)); }
  bool ReadDeviceRecord(const std::vector<std::string>& tokens) override;
  void Serialize(BinaryStream& ar) override;
  std::string WriteDeviceRecord() const override;
  // Setups have no row lists, so neither list is shown.
  void GetRowListLayout(bool& hasRowList, bool& hasSecondRowList) const override {
    hasRowList = false;
    hasSecondRowList = false;
  }
  std::vector<CProperty*> Properties() override { return {&name_, &index_, &date_, &time_}; }
  // The index is left out of the grid; it is reachable through Properties and Index().
  std::vector<CProperty*> GridProperties() override { return {&name_, &date_, &time_}; }

  CIntegerProperty& Index() { return index_; }
  CDateProperty& Date() { return date_; }
  CTimeProperty& Time() { return time_; }
  const CDateProperty& Date() const { return date_; }
  const CTimeProperty& Time() const { return time_; }
  const std::string& SetupText() const { return text_; }
  void SetSetupText(std::string text) { text_ = std::move(text); }
  // Date and time together; invalid for the setup named exactly "default".
  OleDate DateTime() const;

  // The other item must be a setup with the same text; only then does CConfigItem::Equals decide,
  // so two setups that differ only in text are unequal.
  bool Equals(const CConfigItem& other) const override {
    auto* o = dynamic_cast<const CSetupItem*>(&other);
    return o && o->text_ == text_ && CConfigItem::Equals(other);
  }

 private:
  // Private so that a copy is made only through Clone, which returns it as a CConfigItem.
  CSetupItem(const CSetupItem&) = default;
  CIntegerProperty index_;
  CDateProperty date_;
  CTimeProperty time_;
  // Copied in and out whole by Serialize and the device record, with no parsing.
  std::string text_;  // UTF-8, never interpreted
};

}  // namespace zep
