/*
 * Asks whether an existing file may be replaced, in a dialog of fixed layout with four buttons
 * whose ids become exec's result. The path is shortened by ShortFileName and put into the
 * string-table text with Substitute.
 */
#include "gui/widgets/ReplaceFileDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/AppStrings.h"
#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"

namespace zep::gui {
namespace {

constexpr int kShortNameLimit = 30;

}  // namespace

CReplaceFileDlg::CReplaceFileDlg(const QString& path, QWidget* parent) : QDialog(parent) {
  setWindowTitle(gui::Text(str::kAppName));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const DialogUnits du(font());
  // 226 by 57 units is both the start size and the minimum. The controls get absolute positions
  // and nothing moves them when the dialog grows.
  const QSize size = du.Size(226, 57);
  resize(size);
  setMinimumSize(size);

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
  icon->setGeometry(du.X(7), du.Y(7), 32, 32);

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("messageText"));
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setGeometry(du.Rect(35, 7, 185, 20));
  // ShortFileName gets a limit of kShortNameLimit, so long paths are shortened before they reach
  // the label.
  const std::string name = ShortFileName(Ss(path), kShortNameLimit);
  label_->setText(Qs(Substitute(LoadString("app.ReplaceFileDlgText"), {name})));

  const struct {
    int id;
    const char* text;
  } buttons[] = {{id::kYes, "app.ButtonYes"}, {id::kYesToAll, "app.ButtonYesToAll"},
                 {id::kNo, "app.ButtonNo"}, {id::kCancel, "app.ButtonCancel"}};
  // Buttons run left to right from the margin, 54 units apart (50 wide plus a 4-unit gap). The
  // fourth starts at 7 + 3*54 = 169 units and ends at 219, inside 226.
  int x = du.X(7);
  for (const auto& b : buttons) {
    auto* button = new QPushButton(gui::Text(b.text), this);
    button->setProperty("buttonId", b.id);
    // Bottom-aligned: the height less the 7-unit margin and the 14-unit button height.
    button->setGeometry(x, size.height() - du.Y(7) - du.Y(14), du.X(50), du.Y(14));
    // The id is copied so the lambda keeps a value once the local button table is gone.
    const int id = b.id;
    connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
    // Only Yes is default and focused, so Enter means Yes.
    if (b.id == id::kYes) {
      button->setDefault(true);
      button->setFocus();
    }
    x += du.X(54);
  }
}

QString CReplaceFileDlg::Text() const { return label_->text(); }

void CReplaceFileDlg::reject() { done(id::kCancel); }

}  // namespace zep::gui
