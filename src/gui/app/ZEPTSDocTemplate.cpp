/*
 * Template that owns at most one document and builds it through a factory. It answers
 * document-string queries for whatever mode is current at the moment of asking.
 */
#include "gui/app/ZEPTSDocTemplate.h"

#include <QStringList>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

CZEPTSDocTemplate::CZEPTSDocTemplate(DocTemplateInfo info, DocumentFactory factory, std::function<int()> currentMode)
    : info_(info), factory_(std::move(factory)), currentMode_(std::move(currentMode)) {}

bool CZEPTSDocTemplate::GetDocString(QString& out, DocStringIndex index) const {
  const int current = currentMode_ ? currentMode_() : 0;
  out = Qs(DocumentStringField(info_, current, static_cast<DocStringField>(index)));
  return !out.isEmpty();
}

bool CZEPTSDocTemplate::MatchesExtension(const QString& path) const {
  QString ext;
  // A missing extension must not match, because an empty suffix would make endsWith true for every
  // path.
  if (!GetDocString(ext, kFilterExt)) return false;
  return path.endsWith(ext, Qt::CaseInsensitive);
}

QString CZEPTSDocTemplate::FileDialogFilter() const {
  QString name;
  return GetDocString(name, kFilterName) ? name : QString();
}

CZEPTSDoc* CZEPTSDocTemplate::CreateDocument() {
  // A new document replaces and destroys any earlier one. A factory that returns null makes this
  // return null.
  doc_ = factory_ ? factory_() : std::make_unique<CZEPTSDoc>();
  if (doc_) doc_->SetTemplate(this);
  return doc_.get();
}

}  // namespace zep::gui
