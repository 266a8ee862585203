/*
 * Stores command and menu declarations in vectors, rejecting duplicates with logic_error, and
 * derives a command's menu text, prompt and short name from its string ids. Lookups are linear
 * scans; the installed registry is the one inside the installed AppFeatures.
 */
#include "gui/app/CommandRegistry.h"

#include <stdexcept>
#include <string>

#include "gui/app/AppFeatures.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

void CommandRegistry::Add(Command command) {
  // The duplicate check scans through Find, so a repeated id throws before anything is stored.
  if (Find(command.id)) throw std::logic_error("command declared twice: " + std::to_string(command.id));
  commands_.push_back(std::move(command));
}

void CommandRegistry::AddMenu(Menu menu) {
  for (const Menu& m : menus_)
    if (std::string(m.title) == menu.title) throw std::logic_error(std::string("menu declared twice: ") + menu.title);
  menus_.push_back(menu);
}

const Command* CommandRegistry::Find(int id) const {
  for (const Command& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

const CommandRegistry& InstalledCommands() { return InstalledAppFeatures().commands; }

namespace {

// A numbered prompt ("32836") is looked up by its number.
QString TipText(const char* tip) {
  const std::string_view id(tip);
  // An all-digit tip such as "32836" is looked up by number; any other id, including an empty one,
  // is looked up as a string id.
  if (!id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos) return Text(std::stoi(std::string(id)));
  return Text(id);
}

}  // namespace

QString CommandText(const Command& command) { return command.text ? Text(command.text) : QString(); }

QString CommandPrompt(const Command& command) {
  if (!command.tip) return {};
  const QString tip = TipText(command.tip);
  const auto pos = tip.indexOf(QLatin1Char('\n'));
  // A tip with no "\n" serves whole as both the prompt and the short name.
  return pos < 0 ? tip : tip.left(pos);
}

QString CommandShortName(const Command& command) {
  if (!command.tip) return {};
  const QString tip = TipText(command.tip);
  const auto pos = tip.indexOf(QLatin1Char('\n'));
  return pos < 0 ? tip : tip.mid(pos + 1);
}

}  // namespace zep::gui
