// zep hash-password: prints the hashed form of a password for the machine-wide ServicePasswordHash.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>

#include "CliCommand.h"
#include "base/Encoding.h"
#include "app/Passwords.h"
#include "app/SettingsFile.h"
#include "app/Strings.h"

namespace zep::cli {
namespace {

// Bytes past this count on one line are dropped, but the rest of the line is still read up to its
// end.
constexpr std::size_t kMaxInputBytes = 4096;

// The terminal settings saved before echo is turned off. g_echoOff tells RestoreEcho and the
// signal handler whether there is anything to restore; it is sig_atomic_t because the handler
// reads it.
termios g_savedTerminal;
volatile sig_atomic_t g_echoOff = 0;

void RestoreEcho() {
  if (g_echoOff) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    g_echoOff = 0;
  }
}

// Ctrl+C while the echo is off must not leave the terminal silent.
void OnSignal(int sig) {
  RestoreEcho();
  // Resets the signal to its default and raises it again, so the process ends, or stops for
  // SIGTSTP, just as it would have without this handler.
  signal(sig, SIG_DFL);
  raise(sig);
}

// One line from standard input (the line end is not part of it); false at end of input.
bool ReadLine(std::string& line) {
  line.clear();
  char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // At end of input or on a read error, a partial line still counts as a line; with nothing
    // read, the answer is false.
    if (n <= 0) return !line.empty();
    if (c == '\n') break;
    if (line.size() < kMaxInputBytes) line += c;
  }
  // Drops a final CR, so CRLF input gives the same password as LF input.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool ReadHidden(const std::string& prompt, std::string& line) {
  std::cerr << prompt << std::flush;
  // If the terminal settings cannot be read, the line is read with echo left as it is.
  if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) return ReadLine(line);
  termios quiet = g_savedTerminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // ECHONL still echoes the newline, so the next prompt starts on its own line.
  quiet.c_lflag |= ECHONL;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // The handlers are installed before echo goes off, so a signal at any moment while echo is off
  // restores it.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaction(sig, &sa, nullptr);
  g_echoOff = 1;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  bool ok = ReadLine(line);
  RestoreEcho();
  return ok;
}

void Wipe(std::string& s) {
  // Writing through a volatile pointer keeps the zeroing from being removed as an unused store.
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

int Run(bool asLine, PasswordHashCost cost) {
  std::string password;
  // On a terminal the password is entered twice and both entries must match. From a pipe only the
  // first line is used.
  if (isatty(STDIN_FILENO)) {
    std::string again;
    bool ok = ReadHidden(LoadString("app.HashPasswordPrompt"), password) &&
              ReadHidden(LoadString("app.HashPasswordConfirm"), again);
    bool same = ok && password == again;
    Wipe(again);
    if (!same) {
      Wipe(password);
      std::cerr << LoadString(ok ? "app.HashPasswordMismatch" : "app.HashPasswordNoInput") << "\n";
      return kExitFailure;
    }
  } else if (!ReadLine(password)) {
    std::cerr << LoadString("app.HashPasswordNoInput") << "\n";
    return kExitFailure;
  }
  std::u16string units = Utf8ToUtf16(password);
  // The UTF-8 copy is wiped once the UTF-16 form exists. The UTF-16 units are zeroed in turn on
  // every path after validation and hashing.
  Wipe(password);
  if (!IsValidPassword(units)) {
    std::fill(units.begin(), units.end(), u'\0');
    std::cerr << LoadString("app.HashPasswordInvalid") << "\n";
    return kExitFailure;
  }
  std::string hashed = HashPassword(units, cost);
  std::fill(units.begin(), units.end(), u'\0');
  if (hashed.empty()) {
    std::cerr << LoadString("app.HashPasswordFailed") << "\n";
    return kExitFailure;
  }
  // --line wraps the hash as the ServicePasswordHash entry of the "General Settings" section.
  if (asLine)
    std::cout << SettingsFileLine("General Settings", "ServicePasswordHash", SettingValue::FromSz(hashed)) << "\n";
  else
    std::cout << hashed << "\n";
  return kExitOk;
}

void Register(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("hash-password", "read a password (no echo) and print its hashed form");
  cmd->footer(
      "The password (1 to 20 characters) is read from the terminal twice without echo, or as the first line "
      "of a pipe. The output is the value of ServicePasswordHash in the machine-wide settings file.");
  auto asLine = std::make_shared<bool>(false);
  auto cost = std::make_shared<PasswordHashCost>();
  cmd->add_flag("--line", *asLine, "print a whole line for the machine-wide settings file");
  cmd->add_option("--memory-kib", cost->memoryKiB, "Argon2id memory in KiB")
      ->check(CLI::Range(kPasswordHashMinMemoryKiB, kPasswordHashMaxMemoryKiB))
      ->capture_default_str();
  cmd->add_option("--passes", cost->passes, "Argon2id passes")
      ->check(CLI::Range(1u, kPasswordHashMaxPasses))
      ->capture_default_str();
  cmd->callback([&exitCode, asLine, cost] { exitCode = Run(*asLine, *cost); });
}

ZEP_CLI_COMMAND(900, Register);

}  // namespace
}  // namespace zep::cli
