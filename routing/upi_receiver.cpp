/*
 * Runs the traffic receiver on a serial port and keeps its last data between sessions. Init loads
 * the port settings and the saved parameter block but leaves opening the port to Poll. Poll feeds
 * each byte to the frame reader, answers finished frames and has accepted ones decoded into the
 * block, from which GetJamText and GetJamTime read. Close writes settings and block back, so it
 * has to run while the settings pair still exists. A null handle_ means not initialised,
 * INVALID_HANDLE_VALUE in it means initialised with the port closed.
 */
#include "routing/upi_receiver.h"

#include <cstring>

#include "core/fileutil.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/serial.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/winuser.h"
#include "res/strings_routing.h"

namespace {

constexpr WCHAR kParamFile[] = u"jamparam.set";

// "COM<n>:", or failing that "COM<n>", for reading and writing, not shared.
HANDLE OpenPortName(int n) {
  WCHAR name[16];
  swprintf(name, 16, u"COM%d:", n);
  HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) return h;
  swprintf(name, 16, u"COM%d", n);
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

// Fields not set here keep what GetCommState delivered. Values from the settings are forced into
// range: 12 data bits become 8, 2 become 4, and a parity outside 1 to 4 becomes none.
void UpiLineSettings(const ComPortSettings& port, DCB* dcb) {
  dcb->BaudRate = static_cast<DWORD>(port.baudRate);
  dcb->fBinary = 1;
  dcb->fParity = 1;
  dcb->fTXContinueOnXoff = 1;
  dcb->fOutxCtsFlow = 0;
  dcb->fOutxDsrFlow = 0;
  dcb->fDtrControl = DTR_CONTROL_DISABLE;
  dcb->fDsrSensitivity = 0;
  dcb->fOutX = 0;
  dcb->fInX = 0;
  dcb->fRtsControl = RTS_CONTROL_DISABLE;
  dcb->Parity = static_cast<BYTE>(port.parity >= 1 && port.parity <= 4 ? port.parity : NOPARITY);
  dcb->ByteSize = static_cast<BYTE>(port.dataBits < 4 ? 4 : (port.dataBits > 8 ? 8 : port.dataBits));
  dcb->StopBits = static_cast<BYTE>(port.stopBits == 1 || port.stopBits == 2 ? port.stopBits : ONESTOPBIT);
}

UpiReceiver::UpiReceiver() : params_(std::make_unique<UpiParamBlock>()) { Reset(); }

UpiReceiver::~UpiReceiver() { Close(); }

// Dropping handle_ frees only the holder and closes no port, so Close has to come first, as in
// Init.
void UpiReceiver::Reset() {
  port_.SetDefaults();
  port_.switchedOn = 0;
  port_.portNumber = 1;
  port_.baudRate = 19200;
  port_.parity = NOPARITY;
  port_.dataBits = 8;
  port_.stopBits = ONESTOPBIT;
  port_.autoSetup = 0;
  work_ = UpiParsedMessage{};
  reader_ = UpiFrameReader{};
  bytesReceived_ = 0;
  lastDataTick_ = 0;
  std::memset(params_.get(), 0, sizeof(UpiParamBlock));
  path_[0] = 0;
  handle_.reset();
  settings_ = nullptr;
  openDue_ = false;
}

std::unique_ptr<UpiReceiver> UpiReceiver::Create(const WCHAR* mapFolder, SettingsPair* settings) {
  auto receiver = std::make_unique<UpiReceiver>();
  if (receiver->Init(mapFolder, settings) != 0) return nullptr;
  return receiver;
}

int UpiReceiver::Init(const WCHAR* mapFolder, SettingsPair* settings) {
  // Saves the previous session under its own path and settings before Reset forgets them.
  Close();
  Reset();
  settings_ = settings;
  LoadSaveSettings(1);
  // A folder too long for the path leaves the receiver without its file.
  if (mapFolder != nullptr && wcslen(mapFolder) + wcslen(kParamFile) < MAX_PATH) {
    // The file name is appended without a separator, so the folder must end with one.
    wcscpy(path_, mapFolder);
    wcscat(path_, kParamFile);
  }
  // A failed read is no error here: the block stays zeroed, which the getters report as no data.
  ReadParams();
  handle_ = std::make_unique<HANDLE>(INVALID_HANDLE_VALUE);
  // Makes the next Poll with the receiver switched on open the port at once instead of after the
  // quiet period.
  openDue_ = true;
  return 0;
}

// Saving comes first because it needs settings_ and path_, both cleared below. A second call, such
// as the destructor's, finds them and handle_ empty and writes nothing.
int UpiReceiver::Close() {
  LoadSaveSettings(0);
  if (handle_ != nullptr) {
    WriteParams();
    CloseDevice();
    handle_.reset();
  }
  bytesReceived_ = 0;
  lastDataTick_ = 0;
  path_[0] = 0;
  settings_ = nullptr;
  openDue_ = false;
  return 0;
}

int UpiReceiver::LoadSaveSettings(int load) {
  if (settings_ == nullptr) return 0;
  struct Key {
    const char* name;
    std::int32_t* value;
  };
  const Key keys[] = {
      {"NumberPortTarvimex", &port_.portNumber}, {"SpeedPortTarvimex", &port_.baudRate},
      {"ParityPortTarvimex", &port_.parity},     {"ByteSizePortTarvimex", &port_.dataBits},
      {"StopBitsPortTarvimex", &port_.stopBits}, {"flOnPortTarvimex", &port_.switchedOn},
  };
  for (const Key& k : keys) {
    if (load != 0) {
      *k.value = GetSettingInt(settings_, k.name, *k.value, 0, kSettingsByKey);
    } else {
      SetSettingInt(settings_, k.name, *k.value, kSettingsByKey);
    }
  }
  if (port_.portNumber < 0 || port_.portNumber > 9) port_.portNumber = 0;
  return 0;
}

int UpiReceiver::ReadParams() {
  UpiParamBlock* block = params_.get();
  std::memset(block, 0, sizeof *block);
  if (path_[0] == 0) return -1;
  HANDLE f = CreateFileW(path_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return -1;
  // One byte more than a block shows a file that is too long.
  static_assert(sizeof(UpiParamBlock) + 1 <= 0xFFFFFFFFu);
  auto bytes = std::make_unique<BYTE[]>(sizeof(UpiParamBlock) + 1);
  DWORD read = 0;
  const BOOL ok = ReadFile(f, bytes.get(), sizeof(UpiParamBlock) + 1, &read, nullptr);
  CloseHandle(f);
  if (!ok) return -1;
  return UpiReadParams(bytes.get(), read, block);
}

int UpiReceiver::WriteParams() {
  if (path_[0] == 0) return -1;
  // A block that was never read from a file is all zero, and UpiReadParams refuses one without
  // this mark.
  std::memcpy(params_->magic, "10pr", 4);
  ClearFileAttributes(path_);
  HANDLE f = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, params_.get(), sizeof(UpiParamBlock), &written, nullptr);
  CloseHandle(f);
  return ok && written == sizeof(UpiParamBlock) ? 0 : -1;
}

int UpiReceiver::OpenDevice() {
  // The port is opened unshared, so the receiver's own old handle would block the new open.
  CloseDevice();
  HANDLE port = OpenPortName(port_.portNumber);
  if (port == INVALID_HANDLE_VALUE) return -1;
  DCB dcb;
  if (!GetCommState(port, &dcb)) {
    CloseHandle(port);
    return -1;
  }
  UpiLineSettings(port_, &dcb);
  if (!SetCommState(port, &dcb) && !SetCommState(port, &dcb)) {
    CloseHandle(port);
    return -1;
  }
  COMMTIMEOUTS t{};
  // MAXDWORD here with both read totals 0 makes ReadFile return at once with whatever has arrived,
  // so the loop in Poll ends on an empty port instead of waiting.
  t.ReadIntervalTimeout = MAXDWORD;
  t.ReadTotalTimeoutMultiplier = 0;
  t.ReadTotalTimeoutConstant = 0;
  t.WriteTotalTimeoutMultiplier = MAXDWORD;
  t.WriteTotalTimeoutConstant = 50;
  SetCommTimeouts(port, &t);
  *handle_ = port;
  return 0;
}

void UpiReceiver::CloseDevice() {
  if (handle_ == nullptr || *handle_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(*handle_);
  *handle_ = INVALID_HANDLE_VALUE;
}

int UpiReceiver::OpenPort() {
  bytesReceived_ = 0;
  lastDataTick_ = 0;
  if (handle_ == nullptr) handle_ = std::make_unique<HANDLE>(INVALID_HANDLE_VALUE);
  // Restarts the quiet period, so that Poll does not reopen the port right after this attempt.
  lastDataTick_ = GetTickCount();
  openDue_ = false;
  if (OpenDevice() != 0) ShowErrorFmt(txt::kCannotOpenTrafficPort, static_cast<int>(port_.portNumber));
  return -1;
}

int UpiReceiver::ClosePort() {
  CloseDevice();
  return 0;
}

int UpiReceiver::IsOpen() { return handle_ != nullptr && *handle_ != INVALID_HANDLE_VALUE ? 1 : 0; }

void UpiReceiver::Answer(BYTE b) {
  if (IsOpen() == 0) return;
  DWORD written = 0;
  WriteFile(*handle_, &b, 1, &written, nullptr);
}

int UpiReceiver::Poll(MapHost* /*host*/) {
  if (handle_ == nullptr || port_.switchedOn == 0) return -1;
  const DWORD now = GetTickCount();
  // After the tick counter wrapped, its value is the time since the wrap.
  const DWORD quiet = now >= lastDataTick_ ? now - lastDataTick_ : now;
  // An open port that stays silent too long is closed and opened again as well. The tick is set
  // before the attempt, so a port that fails is retried once per period, not on every poll, and
  // without a message.
  if (openDue_ || quiet > kReopenAfterMs) {
    openDue_ = false;
    lastDataTick_ = now;
    OpenDevice();
  }
  if (IsOpen() == 0) return -1;
  int count = 0;
  // The limit bounds the time of one call. A frame cut off by it continues in the next poll, since
  // reader_ keeps its state.
  while (count < kMaxReadPerPoll) {
    BYTE b = 0;
    DWORD read = 0;
    if (!ReadFile(*handle_, &b, 1, &read, nullptr) || read == 0) break;
    ++count;
    switch (reader_.Feed(b)) {
      case UpiFrameReader::kAccepted: {
        // The answer confirms only that the frame arrived whole; a record that then fails to parse
        // is still accepted. Decoding must finish before the next Feed, which reuses the frame
        // buffer.
        Answer(kUpiAccept);
        SYSTEMTIME local;
        GetLocalTime(&local);
        UpiDecodeFrame(reader_.Frame(), reader_.Length(), reader_.EndPosition(), params_.get(), &work_, local);
        break;
      }
      case UpiFrameReader::kRefused:
        Answer(kUpiRefuse);
        break;
      case UpiFrameReader::kNothing:
        break;
    }
  }
  if (count > 0) {
    // Any byte counts as a sign of life, even one from a refused frame.
    lastDataTick_ = GetTickCount();
    bytesReceived_ += static_cast<DWORD>(count);
    // The device stays awake while the receiver talks.
    SystemIdleTimerReset();
  }
  return 0;
}

// Decoded levels are the characters "0" to "3", so a first byte of 0 can only mean that no text
// has come. The pointer leads into the block, where a later Poll may overwrite the text.
const char* UpiReceiver::GetJamText(int* length) {
  if (params_->jamText[0] == 0) {
    if (length != nullptr) *length = 0;
    return nullptr;
  }
  if (length != nullptr) *length = kUpiJamLength + 1;
  return params_->jamText;
}

int UpiReceiver::GetJamTime(SYSTEMTIME* time) {
  if (params_->jamText[0] == 0) return -1;
  if (time != nullptr) *time = params_->jamTime;
  return 0;
}
