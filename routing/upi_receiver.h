// The traffic receiver: the second serial port, polled on every tick of the
// map view (at most 1,000 bytes a poll), its frames answered and decoded
// into the parameter block, which "jamparam.set" of the map folder keeps
// between runs. The frames and the block are routing/upi_protocol.h.
//
// Port settings come from "NumberPortTarvimex", "SpeedPortTarvimex",
// "ParityPortTarvimex", "ByteSizePortTarvimex", "StopBitsPortTarvimex"
// ("setglb.txt") and "flOnPortTarvimex" ("set.txt"); defaults COM1, 19200
// baud, 8 data bits, no parity, one stop bit, switched off.
#pragma once

#include <memory>

#include "core/serial.h"
#include "platform/os/clock.h"
#include "platform/text/wintypes.h"
#include "routing/traffic_receiver_base.h"
#include "routing/upi_protocol.h"

struct DCB;

// The receiver's line: the rate, parity 1 to 4 (else none), data bits
// clamped to 4..8, stop bits 1 or 2 (else one), binary with parity checking
// on, no flow control, transmission going on after XOFF.
void UpiLineSettings(const ComPortSettings& port, DCB* dcb);

class UpiReceiver : public UpiReceiverBase {
 public:
  // Bytes read by one poll at most.
  static constexpr int kMaxReadPerPoll = 1000;
  // Without data for longer than this the port is opened again.
  static constexpr DWORD kReopenAfterMs = 180000;

  UpiReceiver();
  UpiReceiver(const UpiReceiver&) = delete;
  UpiReceiver& operator=(const UpiReceiver&) = delete;
  ~UpiReceiver() override;

  // A receiver initialised for the map folder, or none when Init fails.
  static std::unique_ptr<UpiReceiver> Create(const WCHAR* mapFolder, SettingsPair* settings);

  // Writes the settings keys, stores "jamparam.set" and closes the port;
  // forgets the folder and the settings.
  int Close() override;
  ComPortSettings* GetPortSettings() override { return &port_; }
  // Close, then the settings keys and "jamparam.set" (empty data when it is
  // missing or damaged). The port is opened by the first poll.
  int Init(const WCHAR* mapFolder, SettingsPair* settings) override;
  int OpenPort() override;
  int ClosePort() override;
  int IsOpen() override;
  // -1 before Init, while switched off or while the port is closed; opens the
  // port when it is due (silently), then reads and answers frames; 0.
  int Poll(MapHost* host) override;
  int IsEnabled() override { return port_.switchedOn; }
  void SetEnabled(int enabled) override { port_.switchedOn = enabled; }
  // The block's jam text (865 with the terminator); none before the first.
  const char* GetJamText(int* length) override;
  // -1 before the first jam text.
  int GetJamTime(SYSTEMTIME* time) override;

  // load 1 reads the six settings keys with the current values as defaults,
  // 0 writes them; 0 (nothing without settings).
  int LoadSaveSettings(int load);

  const UpiParamBlock& Params() const { return *params_; }
  DWORD BytesReceived() const { return bytesReceived_; }
  const WCHAR* ParamPath() const { return path_; }

 private:
  void Reset();
  // Opens and sets up the port device, the old handle closed first; 0 or -1.
  int OpenDevice();
  void CloseDevice();
  void Answer(BYTE b);
  int ReadParams();
  int WriteParams();

  UpiParsedMessage work_;
  UpiFrameReader reader_;
  DWORD bytesReceived_ = 0;
  DWORD lastDataTick_ = 0;
  std::unique_ptr<UpiParamBlock> params_;
  WCHAR path_[MAX_PATH] = {};
  ComPortSettings port_{};
  // The open port's handle, INVALID_HANDLE_VALUE while closed; none before
  // Init.
  std::unique_ptr<HANDLE> handle_;
  SettingsPair* settings_ = nullptr;
  // The first poll after Init opens the port.
  bool openDue_ = false;
};
