#pragma once
// The two documents of Device Configuration: the configuration (.zep) and the library (.zel).
// Each wraps the core document that owns the items, and keeps the undo history of its changes.
#include <QUndoStack>
#include <functional>
#include <memory>

#include "gui/app/ZEPTSDoc.h"
#include "config/ConfigDoc.h"

namespace zep::gui {

class ConfigDocument : public CZEPTSDoc, public ConfigDocObserver {
  Q_OBJECT
 public:
  ~ConfigDocument() override;
  bool IsLibrary() const { return library_; }
  CAbstractConfigDoc& Core() { return *core_; }
  const CAbstractConfigDoc& Core() const { return *core_; }
  QUndoStack& UndoStack() { return undo_; }

  bool OnNewDocument() override;
  bool OnOpenDocument(const QString& path) override;
  bool SaveModified() override;
  void SaveStateForReopen() override;
  void RestoreStateAfterFailedOpen() override;

  // Save to the document's path, or Save As when it has none; false when failed or cancelled.
  bool DoFileSave();
  // Save under a name the user picks; false when failed or cancelled.
  bool DoSaveAs();
  // Saves to `path`; a failure is reported; false then.
  bool SaveTo(const QString& path);

  // The title of the pane caption: the file name, or "Untitled" and the type's extension.
  QString Title() const;
  // "Configuration (name)" plus "*" when modified and ", read only" when read-only.
  QString PaneCaption() const;
  QString Extension() const { return library_ ? QStringLiteral(".zel") : QStringLiteral(".zep"); }

  // Forgets the undo history (the document was opened, emptied or refilled); the modified flag stays.
  void ResetUndo();

  // How the user picks file names; tests replace it. `save` asks for a new name.
  using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& filter, const QString& start)>;
  static FileChooser& Chooser();

  void OnConfigDocUpdate(CAbstractConfigDoc& doc, UpdateHint hint, const CConfigItem* item) override;
  void OnModifiedChanged(CAbstractConfigDoc& doc, bool modified) override;

 signals:
  // The modified mark, the path or the read-only flag changed.
  void CaptionChanged();

 protected:
  explicit ConfigDocument(bool library);

 private:
  bool library_;
  std::unique_ptr<CAbstractConfigDoc> core_;
  QUndoStack undo_;
  std::string savedBytes_;
  std::string savedPath_;
  bool savedReadOnly_ = false;
  bool savedModified_ = false;
};

class ConfigurationDocument : public ConfigDocument {
  Q_OBJECT
 public:
  ConfigurationDocument() : ConfigDocument(false) {}
};

class LibraryDocument : public ConfigDocument {
  Q_OBJECT
 public:
  LibraryDocument() : ConfigDocument(true) {}
};

}  // namespace zep::gui
