#pragma once
// Documents and views of the document/view shell. A document owns its data; its views show it and
// are told of changes through update hints.
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "gui/app/CommandTarget.h"
#include "app/UpdateHint.h"

namespace zep {
class CDeviceNode;
}

namespace zep::gui {

class ZEPTSView;
class CZEPTSDocTemplate;
class CZEPTSDoc;

// What a hint is about, where it is about one thing: the document that was opened
// (DocumentOpened) or the meter whose read-out grew (DatasetAdded). Empty: every view looks.
struct HintSubject {
  HintSubject() = default;
  HintSubject(std::nullptr_t) {}                        // NOLINT: no subject
  HintSubject(CZEPTSDoc* doc) : document(doc) {}        // NOLINT: a document is a subject
  HintSubject(CDeviceNode* node) : deviceNode(node) {}  // NOLINT: so is a meter's node
  CZEPTSDoc* document = nullptr;
  CDeviceNode* deviceNode = nullptr;
};

class CZEPTSDoc : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  CZEPTSDoc() = default;
  ~CZEPTSDoc() override;

  // A new, empty document; false when it cannot be made.
  virtual bool OnNewDocument();
  // Reads `path`; false leaves the caller to restore the previous state.
  virtual bool OnOpenDocument(const QString& path);
  // Asks to save changes; false cancels whatever was about to happen.
  virtual bool SaveModified() { return true; }
  // Asked when the main window is about to close.
  virtual bool CanCloseFrame() { return SaveModified(); }
  // A copy of the state that a failed open restores.
  virtual void SaveStateForReopen() {}
  virtual void RestoreStateAfterFailedOpen() {}

  const QString& PathName() const { return path_; }
  void SetPathName(const QString& path) { path_ = path; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  CZEPTSDocTemplate* Template() const { return template_; }
  void SetTemplate(CZEPTSDocTemplate* t) { template_ = t; }

  void AddView(ZEPTSView* view);
  void RemoveView(ZEPTSView* view);
  const std::vector<ZEPTSView*>& Views() const { return views_; }
  // Tells every view but `sender` about a change.
  void UpdateAllViews(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject = {});

 private:
  QString path_;
  bool modified_ = false;
  CZEPTSDocTemplate* template_ = nullptr;
  std::vector<ZEPTSView*> views_;
};

class ZEPTSView : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  explicit ZEPTSView(QWidget* parent = nullptr) : QWidget(parent) {}
  ~ZEPTSView() override;

  void AttachDocument(CZEPTSDoc* doc);
  CZEPTSDoc* GetDocument() const { return doc_; }
  // First update after the view and its document are set up.
  virtual void OnInitialUpdate() { OnUpdate(nullptr, UpdateHint::None, {}); }
  virtual void OnUpdate(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) {
    (void)sender;
    (void)hint;
    (void)subject;
  }
  void DetachDocument() { doc_ = nullptr; }

 private:
  CZEPTSDoc* doc_ = nullptr;
};

}  // namespace zep::gui
