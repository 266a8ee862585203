/*
 * The wizard shell is laid out in dialog units: a white header band with title, subtitle and logo,
 * a stacked page area, and Back, Next and Cancel. AddPage only records pages; on the first show
 * they enter the stack, each gets OnCreatePage, and the first one is shown. ShowPage, OnBack,
 * OnNext and reject ask the current page for button states, the template id to go to and whether
 * it may be cancelled. A NextPage of 0 ends the run accepted, ended_ stops all work after the end,
 * and the destructor detaches the pages so their owner keeps them.
 */
#include "gui/widgets/GenericWizardDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/WizardPage.h"

namespace zep::gui {
namespace {

constexpr int kWidthDlu = 331;
constexpr int kHeightDlu = 220;
constexpr int kHeaderHeightDlu = 35;
constexpr int kPictureWidthDlu = 118;
constexpr int kPictureHeightDlu = 34;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kPageMarginDlu = 6;

QFrame* EtchedLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The button id is stored as a property, and the 50 by 14 DLU size is a minimum, so longer
// captions can widen a button.
QPushButton* WizardButton(const QString& text, int id, const DialogUnits& du, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setProperty("buttonId", id);
  button->setMinimumSize(du.Size(kButtonWidthDlu, kButtonHeightDlu));
  button->setAccessibleName(AccessibleText(text));
  return button;
}

}  // namespace

CGenericWizardDlg::CGenericWizardDlg(QWidget* parent) : QDialog(parent) {
  // There is no context-help button, and a size grip lets the user resize the wizard.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);
  const DialogUnits du(font());

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("wizardHeader"));
  header->setAutoFillBackground(true);
  QPalette band = header->palette();
  // The band is white with black text whatever the palette around it.
  band.setColor(QPalette::Window, Qt::white);
  band.setColor(QPalette::WindowText, Qt::black);
  header->setPalette(band);
  header->setFixedHeight(du.Y(kHeaderHeightDlu));

  title_ = new QLabel(header);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  subtitle_ = new QLabel(header);
  subtitle_->setWordWrap(true);
  subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* picture = new QLabel(header);
  const QSize pictureSize = du.Size(kPictureWidthDlu, kPictureHeightDlu);
  // The logo is scaled 8 DLU smaller each way than its area and centred in it, leaving about 4 DLU
  // on every side.
  picture->setPixmap(LoadPicture(QStringLiteral("logo"), pictureSize - QSize(du.X(8), du.Y(8))));
  picture->setAlignment(Qt::AlignCenter);
  picture->setFixedWidth(pictureSize.width());
  picture->setAccessibleName(QString());

  auto* texts = new QVBoxLayout;
  // The title is indented 14 DLU, and the subtitle a further 14 DLU below it.
  texts->setContentsMargins(du.X(14), du.Y(6), 0, 0);
  texts->setSpacing(du.Y(2));
  texts->addWidget(title_);
  auto* indent = new QHBoxLayout;
  indent->setContentsMargins(du.X(14), 0, 0, 0);
  indent->addWidget(subtitle_, 1);
  texts->addLayout(indent, 1);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->addLayout(texts, 1);
  headerLayout->addWidget(picture);

  auto* pageHost = new QWidget(this);
  // The stack shows one page at a time and leaves the page margins to the enclosing layout.
  pageArea_ = new QStackedLayout(pageHost);
  pageArea_->setContentsMargins(0, 0, 0, 0);

  back_ = WizardButton(Text(str::kWizardBack), kBackId, du, this);
  next_ = WizardButton(Text(str::kWizardNext), kNextId, du, this);
  cancel_ = WizardButton(Text("wizard.Cancel"), kCancelId, du, this);
  next_->setDefault(true);
  connect(back_, &QPushButton::clicked, this, &CGenericWizardDlg::OnBack);
  connect(next_, &QPushButton::clicked, this, &CGenericWizardDlg::OnNext);
  // Cancel goes through reject, so the current page can refuse or confirm.
  connect(cancel_, &QPushButton::clicked, this, &CGenericWizardDlg::reject);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(du.X(kPageMarginDlu), 0, du.X(kPageMarginDlu), du.Y(kPageMarginDlu));
  buttons->setSpacing(du.X(2));
  buttons->addStretch(1);
  buttons->addWidget(back_);
  buttons->addWidget(next_);
  buttons->addSpacing(du.X(7));
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(EtchedLine(this));
  auto* pageMargins = new QVBoxLayout;
  pageMargins->setContentsMargins(du.X(kPageMarginDlu), du.Y(kPageMarginDlu), du.X(kPageMarginDlu),
                                  du.Y(kPageMarginDlu));
  pageMargins->addWidget(pageHost);
  layout->addLayout(pageMargins, 1);
  layout->addWidget(EtchedLine(this));
  layout->addSpacing(du.Y(kPageMarginDlu));
  layout->addLayout(buttons);

  // With a base width of 7 px and a height of 16 px, the start size is 331*7/4 = 579 by 220*16/8 =
  // 440 pixels.
  resize(du.Size(kWidthDlu, kHeightDlu));
}

CGenericWizardDlg::~CGenericWizardDlg() {
  // The pages belong to whoever runs the wizard: hand them back before the dialog deletes children.
  for (const Entry& e : entries_)
    if (e.page) {
      e.page->hide();
      e.page->setParent(nullptr);
    }
}

void CGenericWizardDlg::SetTitle(int stringId) { setWindowTitle(Text(stringId)); }

void CGenericWizardDlg::AddPage(CWizardPage* page, int titleId, int subtitleId) {
  // A subtitle id of 0 leaves the subtitle empty. The page learns its wizard here, so it can call
  // back to it later.
  entries_.append({page, Text(titleId), subtitleId ? Text(subtitleId) : QString()});
  page->SetWizard(this);
}

// Entries are searched from the end, so a later page with the same template id hides an earlier
// one.
CWizardPage* CGenericWizardDlg::Page(int templateId) const {
  // A QPointer is read once: each read may give another answer.
  for (auto it = entries_.crbegin(); it != entries_.crend(); ++it)
    if (CWizardPage* page = it->page; page && page->TemplateId() == templateId) return page;
  return nullptr;
}

QString CGenericWizardDlg::PageTitle() const { return title_->text(); }
QString CGenericWizardDlg::PageSubtitle() const { return subtitle_->text(); }

void CGenericWizardDlg::showEvent(QShowEvent* event) {
  // Pages enter the stack only on the first show, so AddPage may still be called between
  // construction and exec.
  if (!created_) CreatePages();
  QDialog::showEvent(event);
}

void CGenericWizardDlg::CreatePages() {
  created_ = true;
  for (const Entry& e : entries_) {
    CWizardPage* page = e.page;
    if (!page) continue;
    pageArea_->addWidget(page);
    page->OnCreatePage();
  }
  // The first entry's page is shown only if it still exists.
  if (entries_.isEmpty()) return;
  if (CWizardPage* first = entries_.first().page) ShowPage(first->TemplateId());
}

void CGenericWizardDlg::ShowPage(int templateId) {
  const Entry* entry = nullptr;
  CWizardPage* page = nullptr;
  for (auto it = entries_.crbegin(); it != entries_.crend() && !page; ++it) {
    if (CWizardPage* p = it->page; p && p->TemplateId() == templateId) {
      entry = &*it;
      page = p;
    }
  }
  // An unknown id, the page already shown, or a run that has ended changes nothing.
  if (!page || page == current_ || ended_) return;
  // current_ and the buttons are set before OnActivate, so the page already counts as current if
  // it calls UpdateButtons, ShowPage or EndWizard from there.
  current_ = page;
  title_->setText(entry->title);
  subtitle_->setText(entry->subtitle);
  UpdateButtons();
  page->OnActivate();
  // The page may have ended the wizard or moved on while it was activated.
  if (ended_ || current_ != page) return;
  pageArea_->setCurrentWidget(page);
  page->show();
  // Focus once the page is visible: a hidden control cannot take it.
  if (!page->TakesFocus()) (next_->isEnabled() ? next_ : cancel_)->setFocus();
}

// Captions come from the page each time, which is how a finish page turns Next into Finish.
void CGenericWizardDlg::UpdateButtons() {
  if (!current_) return;
  back_->setEnabled(current_->CanGoBack());
  next_->setEnabled(current_->CanGoNext());
  cancel_->setEnabled(current_->CanCancel());
  back_->setText(current_->BackText());
  next_->setText(current_->NextText());
  back_->setAccessibleName(AccessibleText(back_->text()));
  next_->setAccessibleName(AccessibleText(next_->text()));
}

void CGenericWizardDlg::OnBack() {
  if (!current_ || !back_->isEnabled()) return;
  // A page returning its own template id stays shown.
  const int n = current_->PreviousPage();
  if (n != current_->TemplateId()) ShowPage(n);
}

void CGenericWizardDlg::OnNext() {
  if (!current_ || !next_->isEnabled()) return;
  // NextPage may itself end the run, for example through a hook; after that nothing more happens.
  // Its own id means stay, and 0 ends the run accepted.
  const int n = current_->NextPage();
  if (ended_) return;
  if (n == 0)
    EndWizard(QDialog::Accepted);
  else if (n != current_->TemplateId())
    ShowPage(n);
}

void CGenericWizardDlg::reject() {
  if (ended_) return;
  // Esc and the close box do nothing while the page forbids cancelling.
  if (current_ && !current_->CanCancel()) return;
  // ConfirmCancel may ask the user, and false keeps the run going. OnWizardCancel then runs before
  // the dialog closes.
  if (current_ && !current_->ConfirmCancel()) return;
  if (current_) current_->OnWizardCancel();
  EndWizard(QDialog::Rejected);
}

void CGenericWizardDlg::EndWizard(int result) {
  if (ended_) return;
  // ended_ is set before done(), so any reentrant Back, Next, Cancel or EndWizard call during
  // closing does nothing.
  ended_ = true;
  done(result);
}

}  // namespace zep::gui
