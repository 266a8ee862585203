#pragma once
// The host of a content page: the page between a header strip and a footer strip of information
// items, with margins of 7 dialog units on every side.
#include <QWidget>
#include <memory>

#include "app/UpdateHint.h"
#include "gui/dataset_view/ContentPages.h"

class QTableWidget;

namespace zep::gui {

class CMainDlg : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "viewing")
 public:
  // Takes the page (none: an empty host) and lays out its strips.
  explicit CMainDlg(std::unique_ptr<CEmbeddedDlg> page, QWidget* parent = nullptr);
  ~CMainDlg() override;

  // Hands `hint` to the page, then to every header and footer item; when the dataset changed the
  // strips are repainted and their columns laid out again.
  void Update(UpdateHint hint);

  CEmbeddedDlg* Page() const { return page_; }
  QTableWidget* HeaderStrip() const { return header_; }
  QTableWidget* FooterStrip() const { return footer_; }
  // The text of a strip cell (tests and screen readers see the same).
  QString StripText(bool header, int row, int column) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTableWidget* CreateStrip(bool header, int rows);
  void LayoutColumns(QTableWidget* strip, bool header);
  void PlaceChildren();

  CEmbeddedDlg* page_ = nullptr;  // child widget, deleted with the host
  InfoItemList headerItems_, footerItems_;
  QTableWidget* header_ = nullptr;
  QTableWidget* footer_ = nullptr;
  int marginX_ = 0, marginY_ = 0;
};

}  // namespace zep::gui
