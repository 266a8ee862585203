#pragma once
// A single-document template: one document at a time, a document string of its own and the mode it
// belongs to. Outside its mode it reports no file type, so file dialogs offer only the current mode's.
#include <QString>
#include <functional>
#include <memory>

#include "app/AppMode.h"
#include "gui/app/ZEPTSDoc.h"

namespace zep::gui {

class CZEPTSDocTemplate {
 public:
  enum DocStringIndex { kWindowTitle = 0, kDocName, kFileNewName, kFilterName, kFilterExt, kRegFileTypeId, kRegFileTypeName };
  using DocumentFactory = std::function<std::unique_ptr<CZEPTSDoc>()>;

  // `currentMode` is read whenever a document string is asked for.
  CZEPTSDocTemplate(DocTemplateInfo info, DocumentFactory factory, std::function<int()> currentMode);

  int DocStringId() const { return info_.documentStringId; }
  int Mode() const { return info_.mode; }
  // One field of the document string; false (and an empty text) when it is missing.
  bool GetDocString(QString& out, DocStringIndex index) const;
  // True when `path` ends with this template's file extension (as the document string reports it).
  bool MatchesExtension(const QString& path) const;
  // "Configuration Files (*.zep)" style filter for file dialogs, or empty.
  QString FileDialogFilter() const;

  CZEPTSDoc* Document() const { return doc_.get(); }
  CZEPTSDoc* CreateDocument();
  void DeleteDocument() { doc_.reset(); }

 private:
  DocTemplateInfo info_;
  DocumentFactory factory_;
  std::function<int()> currentMode_;
  std::unique_ptr<CZEPTSDoc> doc_;
};

}  // namespace zep::gui
