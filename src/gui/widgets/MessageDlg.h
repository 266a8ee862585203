#pragma once
// The program's own message box. The dialog template follows the button set; the label grows with
// the text, and the dialog with it, but never below the template's size.
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace zep::gui {

class CMessageDlg : public QDialog {
  Q_OBJECT
 public:
  CMessageDlg(const QString& text, const QString& caption, unsigned typeWord, QWidget* parent = nullptr);

  // Template of a button set: 152 OK, 153 OK/Cancel, 154 Yes/No, 155 Yes/No/Cancel.
  static int TemplateFor(unsigned typeWord);
  QSize TemplateSize() const { return templateSize_; }
  QSize TemplateLabelSize() const { return templateLabel_.size(); }
  QString Text() const;
  unsigned TypeWord() const { return typeWord_; }
  // How much the dialog grows beyond its template so that a label of `label` shows the whole text.
  static QSize Growth(const QString& text, const QFont& font, QSize label);

 public slots:
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddButton(int id, const QString& text, bool isDefault);
  void PlaceControls();

  unsigned typeWord_;
  QSize templateSize_;
  QRect templateLabel_;
  QRect templateIcon_;
  QLabel* icon_ = nullptr;
  QLabel* label_ = nullptr;
  QList<QPushButton*> buttons_;
  QList<QPoint> buttonOffsets_;  // from the bottom centre of the dialog
};

}  // namespace zep::gui
