/*
 * Keeps a document and its views linked both ways: a view attaches through AttachDocument, which
 * registers it with the document, and either side's destructor unlinks the other.
 */
#include "app/Document.h"

#include <algorithm>

namespace zep::gui {

CZEPTSDoc::~CZEPTSDoc() {
  // Detaching each view here keeps no view pointing at the destroyed document.
  for (CZEPTSView* view : views_) view->DetachDocument();
}

bool CZEPTSDoc::OnNewDocument() {
  path_.clear();
  modified_ = false;
  return true;
}

bool CZEPTSDoc::OnOpenDocument(const QString& path) {
  (void)path;
  modified_ = false;
  return true;
}

void CZEPTSDoc::AddView(CZEPTSView* view) {
  // Adding a view twice keeps a single entry.
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CZEPTSDoc::RemoveView(CZEPTSView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void CZEPTSDoc::UpdateAllViews(CZEPTSView* sender, UpdateHint hint, void* object) {
  // A view may go away while others update: walk a copy.
  const auto views = views_;
  for (CZEPTSView* view : views)
    if (view != sender) view->OnUpdate(sender, hint, object);
}

CZEPTSView::~CZEPTSView() {
  if (doc_) doc_->RemoveView(this);
}

void CZEPTSView::AttachDocument(CZEPTSDoc* doc) {
  // Leaving the old document first keeps a view registered with at most one document at a time.
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  if (doc_) doc_->AddView(this);
}

}  // namespace zep::gui
