/*
 * Builds a message box from a text, a caption and a type word: the button bits pick the template
 * layout and the button set, and the icon bits pick a standard style icon. The constructor records
 * the template's size, its icon and label rectangles, and each button's offset from the bottom
 * centre. PlaceControls then positions the label and the buttons from the current size, and
 * resizeEvent calls it again on every resize. Growth asks MessageGrowth how far the text overflows
 * the template label, and the constructor enlarges the dialog by that much. Esc and the close box
 * go through MessageEscapeResult.
 */
#include "gui/widgets/MessageDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "app/MessageRules.h"
#include "app/Prompts.h"

namespace zep::gui {
namespace {

constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kButtonGapDlu = 4;
constexpr int kMarginDlu = 7;
constexpr int kIconPixels = 32;

struct TemplateLayout {
  int width;
  int height;
  int labelWidth;
};

// Gives width, height and label width in dialog units for each template. Any id not listed here,
// including the 152 that TemplateFor falls back to, takes the narrowest layout.
TemplateLayout LayoutOf(int templateId) {
  switch (templateId) {
    case 153: return {118, 55, 76};
    case 154: return {118, 55, 76};
    case 155: return {172, 55, 132};
    default: return {64, 55, 22};
  }
}

QStyle::StandardPixmap IconOf(unsigned typeWord) {
  // Only the icon bits count. Stop, question and information have their own icons; every other
  // value, including no icon bits at all, shows the warning icon.
  switch (typeWord & mb::kIconMask) {
    case mb::kIconStop: return QStyle::SP_MessageBoxCritical;
    case mb::kIconQuestion: return QStyle::SP_MessageBoxQuestion;
    case mb::kIconInformation: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxWarning;
  }
}

}  // namespace

int CMessageDlg::TemplateFor(unsigned typeWord) {
  const int id = MessageDialogTemplate(typeWord);
  // A zero from MessageDialogTemplate falls back to 152, which LayoutOf handles in its default
  // case.
  return id == 0 ? 152 : id;
}

QSize CMessageDlg::Growth(const QString& text, const QFont& font, QSize label) {
  const QFontMetrics fm(font);
  // The extent of a line as a device context measures it: an empty text has no height.
  auto measure = [&fm](std::string_view line) {
    // Each line arrives as UTF-8 from MessageGrowth and is measured with the label's own font, so
    // the growth matches what the label will draw.
    const QString q = Qs(line);
    return TextExtent{fm.horizontalAdvance(q), q.isEmpty() ? 0 : fm.height()};
  };
  // The label size given here is the template label's, so the returned growth is measured against
  // the unenlarged layout and is added to the template size.
  const TextExtent grow = MessageGrowth(Ss(text), measure, label.width(), label.height());
  return {grow.width, grow.height};
}

CMessageDlg::CMessageDlg(const QString& text, const QString& caption, unsigned typeWord, QWidget* parent)
    : QDialog(parent), typeWord_(typeWord) {
  setWindowTitle(caption);
  setSizeGripEnabled(false);
  // The button field alone is compared, so icon or other bits in the type word do not change the
  // button set.
  const unsigned buttons = typeWord & mb::kButtonMask;
  if (buttons == mb::kYesNo) {
    // Yes/No must be answered: no close box.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
  }
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Every pixel size below comes from this font's dialog units, so the layout scales with the
  // dialog's font.
  const DialogUnits du(font());
  const TemplateLayout layout = LayoutOf(TemplateFor(typeWord));
  templateSize_ = du.Size(layout.width, layout.height);
  templateIcon_ = QRect(du.X(kMarginDlu), du.Y(kMarginDlu), kIconPixels, kIconPixels);
  // The label starts right of the icon column. Its height of 20 units is only the template's;
  // Growth extends it for longer texts.
  templateLabel_ = du.Rect(35, kMarginDlu, layout.labelWidth, 20);

  icon_ = new QLabel(this);
  icon_->setPixmap(style()->standardIcon(IconOf(typeWord), nullptr, this).pixmap(kIconPixels, kIconPixels));
  icon_->setGeometry(templateIcon_);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("messageText"));
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setText(text);

  // The first button of each set is the default. Button bits that match no case give a single OK.
  switch (buttons) {
    case mb::kOkCancel:
      AddButton(id::kOk, gui::Text("app.ButtonOk"), true);
      AddButton(id::kCancel, gui::Text("app.ButtonCancel"), false);
      break;
    case mb::kYesNo:
      AddButton(id::kYes, gui::Text("app.ButtonYes"), true);
      AddButton(id::kNo, gui::Text("app.ButtonNo"), false);
      break;
    case mb::kYesNoCancel:
      AddButton(id::kYes, gui::Text("app.ButtonYes"), true);
      AddButton(id::kNo, gui::Text("app.ButtonNo"), false);
      AddButton(id::kCancel, gui::Text("app.ButtonCancel"), false);
      break;
    default:
      AddButton(id::kOk, gui::Text("app.ButtonOk"), true);
      break;
  }
  // The buttons sit centred in a row at the template's bottom margin; each keeps its offset from
  // the bottom centre when the dialog grows.
  const int count = static_cast<int>(buttons_.size());
  // Row width is button widths plus the gaps between them. For Yes/No/Cancel that is 3*50 + 2*4 =
  // 158 units, converted piece by piece.
  const int rowWidth = count * du.X(kButtonWidthDlu) + (count - 1) * du.X(kButtonGapDlu);
  // Centres the row in the template. On the 172-unit Yes/No/Cancel template the 158-unit row
  // leaves about 7 units on each side.
  int x = (templateSize_.width() - rowWidth) / 2;
  const int y = templateSize_.height() - du.Y(kMarginDlu) - du.Y(kButtonHeightDlu);
  for (QPushButton* b : buttons_) {
    b->resize(du.X(kButtonWidthDlu), du.Y(kButtonHeightDlu));
    // The x offset is taken from half the width and the y offset is a negative distance from the
    // bottom, so PlaceControls can add them to any later size.
    buttonOffsets_.append(QPoint(x - templateSize_.width() / 2, y - templateSize_.height()));
    x += du.X(kButtonWidthDlu) + du.X(kButtonGapDlu);
  }

  // Setting the template as the minimum stops a user resize from going below the layout the
  // offsets were taken from.
  setMinimumSize(templateSize_);
  // Size to the text: grow by what the text needs beyond the label; never shrink.
  resize(templateSize_ + Growth(text, label_->font(), templateLabel_.size()));
  // A resize of a widget not yet shown may deliver its resize event only at show time, so the
  // controls are placed now explicitly.
  PlaceControls();
}

QString CMessageDlg::Text() const { return label_->text(); }

void CMessageDlg::AddButton(int id, const QString& text, bool isDefault) {
  auto* button = new QPushButton(text, this);
  // The result id is kept on the button as a property as well as in the click handler.
  button->setProperty("buttonId", id);
  button->setAutoDefault(isDefault);
  button->setDefault(isDefault);
  // A click ends exec with the button's id, not with QDialog's Accepted or Rejected.
  connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
  buttons_.append(button);
  // The default button takes the keyboard focus, so Enter answers with it.
  if (isDefault) button->setFocus();
}

void CMessageDlg::PlaceControls() {
  // Only the label stretches: its right and bottom edges move by the growth over the template,
  // while the icon keeps its place.
  const QSize grow = size() - templateSize_;
  label_->setGeometry(templateLabel_.adjusted(0, 0, grow.width(), grow.height()));
  for (qsizetype i = 0; i < buttons_.size(); ++i)
    buttons_[i]->move(width() / 2 + buttonOffsets_[i].x(), height() + buttonOffsets_[i].y());
}

void CMessageDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceControls();
}

void CMessageDlg::reject() {
  // Esc and the close box: OK for a plain message, nothing for Yes/No, Cancel otherwise.
  if (const int result = MessageEscapeResult(typeWord_)) done(result);
}

}  // namespace zep::gui
