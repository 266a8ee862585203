#pragma once
// The help window: the user guide (built into the program) with its contents, a search over all
// chapters, and back/forward. F1 and Shift+F1 open it at the chapter of what has the focus.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QLabel;
class QTextBrowser;
class QToolButton;

namespace zep::gui {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  // The one help window, made on first use.
  static HelpWindow* Instance();
  // Shows the window in front at `chapter` (the guide file's name without ".md"; "" for the start).
  static HelpWindow* ShowChapter(const QString& chapter);

  // The chapter shown now ("exporting").
  QString Chapter() const;
  QTextBrowser* Browser() const { return browser_; }
  QLineEdit* SearchField() const { return search_; }
  QListWidget* Contents() const { return contents_; }

  // The chapters in the order of the contents: file names without ".md".
  static QStringList Chapters();

 protected:
  bool event(QEvent* event) override;

 private:
  HelpWindow();
  void BesideModalDialog();
  void Open(const QString& chapter);
  void Search();
  void ContentsChosen();
  void SourceChanged();

  QTextBrowser* browser_;
  QListWidget* contents_;
  QLineEdit* search_;
  QLabel* searchResult_;
  QToolButton* back_;
  QToolButton* forward_;
  QString lastSearch_;
  QPointer<QWidget> host_;  // the modal dialog the help is a window of, while there is one
};

}  // namespace zep::gui
