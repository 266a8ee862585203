/*
 * Shared helpers for the configuration window tests. ConfigWindow writes both default mode
 * settings as 1, then runs InitInstance, so the program opens in Device Configuration. It then
 * waits for the frame to become active and gives access to the frame, the config view, its two
 * documents and their panes. Its settings are written at construction, so a test creates
 * test::TempSettings before it. The item builders give antennas, cables and standards fixed points
 * and rows, and Fill appends items and then tells the views the document was opened.
 */
#pragma once
// Shared pieces of the configuration window tests: the program started in Device Configuration,
// items to fill the documents with, and the panes and commands of the window.
#include <QApplication>
#include <QtTest>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "gui/app/CommandIds.h"
#include "gui/config_editor/ConfigCommands.h"
#include "gui/diagnostics/DiagnosticsCommands.h"
#include "gui/app/MainFrame.h"
#include "app/Settings.h"
#include "gui/app/ZepToolsApp.h"
#include "config/CableItem.h"
#include "config/StandardItem.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigView.h"

namespace zep::test {

// The program in Device Configuration, started as a user starts it.
class ConfigWindow {
 public:
  ConfigWindow() {
    WriteSettingInt("General Settings", "Default Mode", 1);
    WriteSettingInt("General Settings", "Default Mode Selected", 1);
    // If InitInstance fails, ok_ stays false: Started() reports it, and the destructor skips the
    // shutdown.
    ok_ = app_.InitInstance({});
    if (ok_) {
      app_.Frame()->activateWindow();
      (void)QTest::qWaitForWindowActive(app_.Frame());
    }
  }
  ~ConfigWindow() {
    if (!ok_) return;
    // Clears both documents' modified flags before closing, so the close does not meet unsaved
    // changes left by a test.
    for (auto* doc : {Config(), Library()}) doc->Core().SetModifiedFlag(false);
    app_.Frame()->close();
    app_.ExitInstance();
  }
  ConfigWindow(const ConfigWindow&) = delete;
  ConfigWindow& operator=(const ConfigWindow&) = delete;

  bool Started() const { return ok_; }
  gui::CZEPTOOLSApp& App() { return app_; }
  gui::CMainFrame& Frame() { return *app_.Frame(); }
  gui::CConfigView& View() { return *qobject_cast<gui::CConfigView*>(app_.Frame()->View()); }
  gui::ConfigDocument* Config() { return View().Configuration(); }
  gui::ConfigDocument* Library() { return View().Library(); }
  gui::CConfigurationModeTabDlg& Pane(bool library) {
    return library ? *View().LibraryPane() : *View().ConfigurationPane();
  }
  // Focus into a pane: its document becomes the active one.
  void Focus(bool library) {
    // Sets focus on the current grid and processes events, so the focus change takes effect before
    // a command runs.
    Pane(library).CurrentGrid()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  // The tab index equals ToInt(kind).
  void Tab(TableKind kind) { Pane(false).Tabs()->setCurrentIndex(ToInt(kind)); }
  // Selects rows of a pane's current grid as a user would (the selection is reported).
  void Select(bool library, const std::vector<int>& rows) {
    auto* grid = Pane(library).CurrentGrid();
    // Clears the selection first, so afterwards exactly the given rows are selected, each as a
    // whole row from its column 0 index.
    grid->selectionModel()->clearSelection();
    for (int row : rows)
      grid->selectionModel()->select(grid->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Focus(library);
  }
  bool Enabled(int id) {
    // Refreshes command states first, so the returned enabled state is current.
    Frame().UpdateCommandUI();
    return Frame().Action(id)->isEnabled();
  }

 private:
  gui::CZEPTOOLSApp app_;
  bool ok_ = false;
};

// Two points, at 1e6 and 1e9, with the frequency range derived from them; the short name defaults
// to "Ant".
inline std::unique_ptr<CConfigItem> Antenna(const std::string& longName, const std::string& shortName = "Ant") {
  auto item = CreateConfigItem(TableKind::Antennas);
  auto& antenna = static_cast<CAntennaItem&>(*item);
  antenna.UniqueName().SetValue(longName);
  antenna.Name().SetValue(shortName);
  antenna.AddPoint(1e6, 20.0);
  antenna.AddPoint(1e9, 30.0);
  antenna.DeriveFrequencyRange();
  return item;
}

inline std::unique_ptr<CConfigItem> Cable(const std::string& longName) {
  // Two points, at 1e6 and 2e9.
  auto item = CreateConfigItem(TableKind::Cables);
  item->UniqueName().SetValue(longName);
  static_cast<CCableItem&>(*item).AddPoint(1e6, 1.5);
  static_cast<CCableItem&>(*item).AddPoint(2e9, 3.0);
  return item;
}

inline std::unique_ptr<CConfigItem> Standard(const std::string& longName) {
  // Two E field rows at 1e6 and 1e9, and one H field row at 1e6.
  auto item = CreateConfigItem(TableKind::Standards);
  item->UniqueName().SetValue(longName);
  auto& standard = static_cast<CStandardItem&>(*item);
  standard.AddRow(CStandardItem::EFieldTable, 1e6, 87.0, 0.5);
  standard.AddRow(CStandardItem::EFieldTable, 1e9, 61.0, 0);
  standard.AddRow(CStandardItem::HFieldTable, 1e6, 0.73, 0);
  return item;
}

// Appends items to a document as a file would bring them, and tells the window.
inline void Fill(gui::ConfigDocument& doc, TableKind kind, std::vector<std::unique_ptr<CConfigItem>> items) {
  for (auto& item : items) doc.Core().AppendItem(kind, std::move(item));
  // DocumentOpened is sent once after all items are appended, not once per item.
  doc.Core().UpdateAllViews(UpdateHint::DocumentOpened);
}

inline std::vector<std::unique_ptr<CConfigItem>> Antennas(int count, const std::string& prefix = "Antenna") {
  std::vector<std::unique_ptr<CConfigItem>> items;
  // Numbering starts at 1: Antennas(2) gives "Antenna 1" and "Antenna 2".
  for (int i = 0; i < count; ++i) items.push_back(Antenna(prefix + " " + std::to_string(i + 1)));
  return items;
}

inline std::vector<std::string> LongNames(const gui::ConfigDocument& doc, TableKind kind) {
  std::vector<std::string> names;
  // Long names are returned in table order.
  for (const auto& item : doc.Core().GetTable(kind)) names.push_back(item->UniqueName().Value());
  return names;
}

}  // namespace zep::test
