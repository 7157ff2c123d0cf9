// The traffic-information receiver on the second serial port as the map
// engine, the route net and the view reach it: an interface whose defaults
// behave as a receiver that is switched off.
#pragma once

#include "core/serial.h"
#include "platform/os/clock.h"
#include "platform/text/wintypes.h"

class MapHost;
struct SettingsPair;

class UpiReceiverBase {
 public:
  virtual ~UpiReceiverBase() = default;
  // Keeps the settings and the received data and closes the port; 0.
  virtual int Close() { return 0; }
  // The port's settings, changed in place by the port dialog; none without
  // a port.
  virtual ComPortSettings* GetPortSettings() { return nullptr; }
  // Reads the settings and the last data of the map folder; 0 or -1.
  virtual int Init(const WCHAR* /*mapFolder*/, SettingsPair* /*settings*/) { return -1; }
  // Opens (or re-opens) the port, saying so when it cannot; always -1: the
  // state is IsOpen's.
  virtual int OpenPort() { return -1; }
  // Closes the port; 0.
  virtual int ClosePort() { return -1; }
  // 1 while the port is open.
  virtual int IsOpen() { return 0; }
  // Reads what the port delivered and answers its frames; -1 while the
  // receiver is disabled or closed.
  virtual int Poll(MapHost* /*host*/) { return -1; }
  virtual int IsEnabled() { return 0; }
  virtual void SetEnabled(int /*enabled*/) {}
  // The jam text, one character "0" to "3" per traffic slot, and its length
  // with the terminator; none (length 0) without data.
  virtual const char* GetJamText(int* length) {
    if (length != nullptr) *length = 0;
    return nullptr;
  }
  // The local time at which the jam text came; 0, or -1 without one.
  virtual int GetJamTime(SYSTEMTIME* /*time*/) { return -1; }
};
