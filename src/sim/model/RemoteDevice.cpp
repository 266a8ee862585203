#include "RemoteDevice.h"

#include "CommandLog.h"
#include "Line.h"

namespace zep::sim {

void RemoteDevice::OnBytes(std::string_view bytes, TimePoint /*now*/) {
  if (checkLineSpeed_) {
    int clientBaud = line_.ClientBaud();
    if (clientBaud != 0 && clientBaud != line_.baud()) {
      // At the wrong rate the UART sees framing errors, never a command.
      log_.Event("ignored " + std::to_string(bytes.size()) + " bytes sent at " + std::to_string(clientBaud) +
                 " baud (device at " + std::to_string(line_.baud()) + ")");
      parser_.Reset();
      return;
    }
  }
  commands_.clear();
  int droppedBefore = parser_.dropped();
  parser_.Feed(bytes, commands_);
  if (parser_.dropped() != droppedBefore)
    log_.Event("dropped " + std::to_string(parser_.dropped() - droppedBefore) + " unreadable command(s)");
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& command = commands_[i];
    log_.Received(command.raw);
    Outcome outcome = dispatcher_.Execute(command);
    if (outcome.reply) {
      log_.Sent(*outcome.reply);
      line_.Send(*outcome.reply + ";");
    }
    if (outcome.baudChange != 0 && outcome.baudChange != line_.baud()) {
      line_.SetBaud(outcome.baudChange);
      log_.Event("baud " + std::to_string(outcome.baudChange));
      // What the client sent right behind the switch still came at the old rate.
      if (checkLineSpeed_ && line_.ClientBaud() != 0 && line_.ClientBaud() != line_.baud()) {
        if (i + 1 < commands_.size()) log_.Event("ignored the rest of the input at the old baud rate");
        parser_.Reset();
        break;
      }
    }
  }
}

void SilentDevice::OnBytes(std::string_view bytes, TimePoint /*now*/) {
  log_.Event("silent: ignored " + std::to_string(bytes.size()) + " bytes");
}

void GarbageDevice::OnBytes(std::string_view bytes, TimePoint /*now*/) {
  // Something else on the port (a modem, a GPS receiver ...): it answers, but never a device reply.
  for (char c : bytes) {
    if (c != ';') continue;
    static const char* const kAnswers[] = {"\r\nERROR;\r\n", "$GPGSV,3,1,11,03,03,111,00*74\r\n", "\xff\xfe\x00\x13",
                                           "AT?\r\n"};
    const char* answer = kAnswers[counter_++ % 4];
    std::string text = counter_ % 4 == 3 ? std::string(answer, 4) : std::string(answer);
    log_.Sent(text);
    line_.Send(text);
  }
}

}  // namespace zep::sim
