#include "link/OpenLink.h"

#include "app/Strings.h"
#include "link/Command.h"
#include "link/Keywords.h"
#include "link/LinkStrings.h"
#include "link/PortList.h"

namespace zep {

namespace {

// The rate switch is written without an error check: the device answers at the new rate.
int SendBaud(SerialPort& port, const char* rate) {
  CommandRequest command = CommandRequest::Session(kw::kBaud, rate, false);
  return ExecuteWithRepeat(port, command);
}

void Show(const OpenLinkEnvironment& env, const std::string& text) {
  if (env.prompts) env.prompts->ShowMessage(text, mb::kOk | mb::kIconStop);
}

}  // namespace

int OpenWithBaudSwitch(SerialPort& port, const CommParameters& params) {
  // A device left at 230400 by an earlier session is first brought back to 115200.
  CommParameters high = params;
  high.highBaudRate = true;
  int opened = port.Open(high);
  if (opened == kOpenOk) {
    int sent = SendBaud(port, kw::kLow);
    port.Close();
    if (sent != kResultWritten) return kOpenFailed;
  } else if (opened == kOpenHighBaudRefused && params.highBaudRate) {
    return kOpenHighBaudRefused;
  }

  CommParameters low = params;
  low.highBaudRate = false;
  if (port.Open(low) != kOpenOk) return kOpenFailed;
  if (!params.highBaudRate) return kOpenOk;

  int sent = SendBaud(port, kw::kHigh);
  port.Close();
  if (sent != kResultWritten) return kOpenFailed;
  return port.Open(params);
}

bool OpenLink(SerialPort& port, CommParameters& params, const OpenLinkEnvironment& env) {
  if (!params.automaticSearch) {
    int opened = OpenWithBaudSwitch(port, params);
    if (opened == kOpenOk) return true;
    if (opened == kOpenHighBaudRefused)
      Show(env, LoadString(str::kHighBaudRefused));
    else
      Show(env, OpenFailureMessage(PortPath(params), port.lastOpenError()));
    return false;
  }

  if (env.searching) env.searching();
  std::vector<std::string> candidates = env.enumeratePorts ? env.enumeratePorts() : EnumerateSerialPorts(false);
  candidates.push_back(PortPath(params));  // tried first, as the list is walked from its end

  for (int pass = 0; pass < kSearchPasses; ++pass) {
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      // 230400 first, then 115200 on the same port: also when the driver takes the high rate but
      // the device (or an adapter on the way) cannot follow and the probe goes unanswered.
      for (bool high : {true, false}) {
        CommParameters trial = params;
        trial.portName = *it;
        trial.timeout = kSearchTimeoutMs;
        trial.highBaudRate = high;
        if (OpenWithBaudSwitch(port, trial) != kOpenOk) continue;
        CommandRequest probe = CommandRequest::Session(kw::kRemoteQuery);
        int result = ExecuteWithRepeat(port, probe);
        port.Close();
        if (result != kResultOk || (probe.reply != kw::kOn && probe.reply != kw::kOff)) continue;

        trial.timeout = kDefaultTimeoutMs;
        if (port.Open(trial) != kOpenOk) continue;
        params = trial;
        if (env.save)
          env.save(params);
        else
          SaveCommParameters(params);
        return true;
      }
    }
  }
  Show(env, LoadString(str::kNoPortFound));
  return false;
}

}  // namespace zep
