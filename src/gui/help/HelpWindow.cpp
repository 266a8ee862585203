#include "gui/help/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "gui/help/HelpStrings.h"

// The guide's resources sit in a static library: they are linked in when named.
static void RegisterGuideResources() { Q_INIT_RESOURCE(guide); }
static void InitGuideResources() {
  static const bool done = [] {
    RegisterGuideResources();
    return true;
  }();
  (void)done;
}

namespace zep::gui {

namespace {

const QString kGuideRoot = QStringLiteral("qrc:/guide/");

QUrl ChapterUrl(const QString& chapter) {
  return QUrl(kGuideRoot + (chapter.isEmpty() ? QStringLiteral("index") : chapter) + QStringLiteral(".md"));
}

QString ChapterText(const QString& chapter) {
  InitGuideResources();
  QFile file(QStringLiteral(":/guide/") + chapter + QStringLiteral(".md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The chapter's heading: its first "# " line.
QString ChapterTitle(const QString& chapter) {
  const QString text = ChapterText(chapter);
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("# "))) return line.mid(2).trimmed();
  return chapter;
}

}  // namespace

// The chapters are the ones the start page links to, in its order: a new chapter is one file and
// one line of the start page.
QStringList HelpWindow::Chapters() {
  static const QStringList chapters = [] {
    QStringList list{QStringLiteral("index")};
    static const QRegularExpression link(QStringLiteral(R"(\]\(([a-z0-9-]+)\.md\))"));
    for (auto it = link.globalMatch(ChapterText(QStringLiteral("index"))); it.hasNext();) {
      const QString chapter = it.next().captured(1);
      if (!list.contains(chapter)) list.append(chapter);
    }
    return list;
  }();
  return chapters;
}

HelpWindow* HelpWindow::Instance() {
  static QPointer<HelpWindow> window;
  if (!window) window = new HelpWindow;
  return window;
}

HelpWindow* HelpWindow::ShowChapter(const QString& chapter) {
  HelpWindow* w = Instance();
  w->Open(chapter);
  w->BesideModalDialog();
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

// A modal dialog blocks every window but itself and its own windows: while one is open, the help
// is a window of that dialog, so that it takes input beside it; it goes back to being a window of
// its own when the dialog closes.
void HelpWindow::BesideModalDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == this) modal = nullptr;
  if (modal == host_.data()) return;
  const QRect place = geometry();
  const bool shown = isVisible();
  if (host_) disconnect(host_, nullptr, this, nullptr);
  host_ = modal;
  setParent(modal, Qt::Window);
  if (modal) {
    // Hidden, not yet gone: the dialog may be shown again (exec() anew) and may be deleted later.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      connect(dialog, &QDialog::finished, this, [this] { QTimer::singleShot(0, this, [this] { BesideModalDialog(); }); });
    connect(modal, &QObject::destroyed, this, [this] { host_.clear(); });
  }
  if (!place.isEmpty() && shown) setGeometry(place);
  if (shown) show();
}

bool HelpWindow::event(QEvent* event) {
  // A modal dialog opened while the help is shown: the help moves beside it rather than wait.
  if (event->type() == QEvent::WindowBlocked && isVisible())
    QTimer::singleShot(0, this, [this] { BesideModalDialog(); });
  return QWidget::event(event);
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(Text(help::text::kTitle));

  back_ = new QToolButton(this);
  back_->setArrowType(Qt::LeftArrow);
  back_->setText(Text(help::text::kBack));
  back_->setToolTip(Text(help::text::kBack));
  back_->setAccessibleName(Text(help::text::kBack));
  back_->setShortcut(QKeySequence::Back);
  forward_ = new QToolButton(this);
  forward_->setArrowType(Qt::RightArrow);
  forward_->setText(Text(help::text::kForward));
  forward_->setToolTip(Text(help::text::kForward));
  forward_->setAccessibleName(Text(help::text::kForward));
  forward_->setShortcut(QKeySequence::Forward);

  search_ = new QLineEdit(this);
  search_->setPlaceholderText(Text(help::text::kSearchPlaceholder));
  search_->setAccessibleName(Text(help::text::kSearch));
  search_->setClearButtonEnabled(true);
  searchResult_ = new QLabel(this);
  searchResult_->setWordWrap(true);

  contents_ = new QListWidget(this);
  contents_->setAccessibleName(Text(help::text::kContents));
  for (const QString& chapter : Chapters()) {
    auto* item = new QListWidgetItem(ChapterTitle(chapter), contents_);
    item->setData(Qt::UserRole, chapter);
  }

  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  browser_->setAccessibleName(Text(help::text::kTitle));
  browser_->setSearchPaths({QStringLiteral(":/guide")});

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* nav = new QHBoxLayout;
  nav->addWidget(back_);
  nav->addWidget(forward_);
  nav->addWidget(search_, 1);
  leftLayout->addLayout(nav);
  leftLayout->addWidget(searchResult_);
  leftLayout->addWidget(contents_, 1);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 660});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { SourceChanged(); });
  connect(contents_, &QListWidget::itemActivated, this, [this] { ContentsChosen(); });
  connect(contents_, &QListWidget::itemClicked, this, [this] { ContentsChosen(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(); });
  back_->setEnabled(false);
  forward_->setEnabled(false);

  resize(920, 680);
}

QString HelpWindow::Chapter() const { return QFileInfo(browser_->source().path()).completeBaseName(); }

void HelpWindow::Open(const QString& chapter) {
  const QString name = Chapters().contains(chapter) ? chapter : QStringLiteral("index");
  if (Chapter() == name && !browser_->source().isEmpty()) return;
  browser_->setSource(ChapterUrl(name), QTextDocument::MarkdownResource);
  SourceChanged();
}

void HelpWindow::SourceChanged() {
  const QString chapter = Chapter();
  for (int i = 0; i < contents_->count(); ++i) {
    QListWidgetItem* item = contents_->item(i);
    if (item->data(Qt::UserRole).toString() == chapter) {
      const QSignalBlocker block(contents_);
      contents_->setCurrentItem(item);
    }
  }
}

void HelpWindow::ContentsChosen() {
  if (QListWidgetItem* item = contents_->currentItem()) {
    Open(item->data(Qt::UserRole).toString());
    if (!lastSearch_.isEmpty()) browser_->find(lastSearch_);
  }
}

// Return in the search field: the chapters holding the text are the only ones in the contents,
// and the next place in the chapter shown is selected (a second Return goes on to the next).
void HelpWindow::Search() {
  const QString text = search_->text().trimmed();
  if (text.isEmpty()) {
    lastSearch_.clear();
    searchResult_->clear();
    for (int i = 0; i < contents_->count(); ++i) contents_->item(i)->setHidden(false);
    return;
  }
  if (text == lastSearch_) {
    if (browser_->find(text)) return;
    // Past the last place of this chapter: on to the next chapter that has it.
    const int current = contents_->currentRow();
    for (int step = 1; step <= contents_->count(); ++step) {
      QListWidgetItem* item = contents_->item((current + step) % contents_->count());
      if (item->isHidden()) continue;
      Open(item->data(Qt::UserRole).toString());
      browser_->find(text);
      return;
    }
    return;
  }
  lastSearch_ = text;
  QString first;
  for (int i = 0; i < contents_->count(); ++i) {
    QListWidgetItem* item = contents_->item(i);
    const bool hit = ChapterText(item->data(Qt::UserRole).toString()).contains(text, Qt::CaseInsensitive);
    item->setHidden(!hit);
    if (hit && first.isEmpty()) first = item->data(Qt::UserRole).toString();
  }
  if (first.isEmpty()) {
    searchResult_->setText(Text(help::text::kNoMatch).replace(QStringLiteral("%s"), text));
    return;
  }
  searchResult_->setText(Text(help::text::kMatches).replace(QStringLiteral("%s"), text));
  const bool here = !contents_->currentItem() || !contents_->currentItem()->isHidden();
  if (!here || !ChapterText(Chapter()).contains(text, Qt::CaseInsensitive)) Open(first);
  browser_->moveCursor(QTextCursor::Start);
  browser_->find(text);
}

}  // namespace zep::gui
