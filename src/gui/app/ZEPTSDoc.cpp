/*
 * Keeps a document and its views pointing at each other. Views register when attached and
 * unregister when destroyed, and a document that goes first clears each view's pointer to it.
 */
#include "gui/app/ZEPTSDoc.h"

#include <algorithm>

namespace zep::gui {

CZEPTSDoc::~CZEPTSDoc() {
  for (ZEPTSView* view : views_) view->DetachDocument();
}

bool CZEPTSDoc::OnNewDocument() {
  path_.clear();
  modified_ = false;
  return true;
}

// The base open reads nothing; it only clears the modified flag.
bool CZEPTSDoc::OnOpenDocument(const QString& path) {
  (void)path;
  modified_ = false;
  return true;
}

void CZEPTSDoc::AddView(ZEPTSView* view) {
  // Duplicates are ignored, so a view is updated at most once per broadcast.
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CZEPTSDoc::RemoveView(ZEPTSView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void CZEPTSDoc::UpdateAllViews(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) {
  // A view may go away while others update: walk a copy.
  const auto views = views_;
  for (ZEPTSView* view : views)
    if (view != sender) view->OnUpdate(sender, hint, subject);
}

ZEPTSView::~ZEPTSView() {
  if (doc_) doc_->RemoveView(this);
}

void ZEPTSView::AttachDocument(CZEPTSDoc* doc) {
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  if (doc_) doc_->AddView(this);
}

}  // namespace zep::gui
