/*
 * Answers a document template's strings, file filter and extension match from one "\n"-separated
 * text, and makes the template's document through its factory.
 */
#include "app/DocTemplate.h"

#include <QStringList>

#include "app/GuiText.h"

namespace zep::gui {

CZEPTSDocTemplate::CZEPTSDocTemplate(int docStringId, int mode, DocumentFactory factory,
                                     std::function<int()> currentMode)
    : docStringId_(docStringId), mode_(mode), factory_(std::move(factory)), currentMode_(std::move(currentMode)) {}

bool CZEPTSDocTemplate::GetDocString(QString& out, DocStringIndex index) const {
  out.clear();
  const int current = currentMode_ ? currentMode_() : 0;
  // A template answers nothing while another mode is current; mode 0, or no currentMode callback,
  // lets it answer. An index past the last field, or an empty field, gives false.
  if (current != 0 && current != mode_) return false;
  const QStringList fields = Text(docStringId_).split(QLatin1Char('\n'));
  if (index >= fields.size()) return false;
  out = fields[index];
  return !out.isEmpty();
}

bool CZEPTSDocTemplate::MatchesExtension(const QString& path) const {
  QString ext;
  if (!GetDocString(ext, kFilterExt)) return false;
  return path.endsWith(ext, Qt::CaseInsensitive);
}

QString CZEPTSDocTemplate::FileDialogFilter() const {
  QString name;
  return GetDocString(name, kFilterName) ? name : QString();
}

CZEPTSDoc* CZEPTSDocTemplate::CreateDocument() {
  // Without a factory a plain CZEPTSDoc is made; the template holds it in doc_, so creating a new
  // one replaces the previous document.
  doc_ = factory_ ? factory_() : std::make_unique<CZEPTSDoc>();
  if (doc_) doc_->SetTemplate(this);
  return doc_.get();
}

}  // namespace zep::gui
