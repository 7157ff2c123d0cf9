// The traffic receiver's frames and parameter file from fuzzed bytes. The
// first byte chooses what the rest is: 0 bytes of the port as they come;
// 1 frame bodies (split at 0xFF) sent whole with their checksum, so that
// decoding is reached; 2 a "jamparam.set" (cut or padded to a block with its
// magic, and as it is), whose table the frames of mode 1 then work on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "routing/upi_protocol.h"

namespace {

void Check(const UpiParamBlock& block) {
  if (block.messageCount < 0 || block.messageCount > kUpiMaxMessages) std::abort();
  if (block.jamText[kUpiJamLength] != 0) std::abort();
  for (int i = 0; i < block.messageCount; ++i) {
    if (std::memchr(block.messages[i].text, 0, kUpiMessageTextSize) == nullptr) std::abort();
  }
}

void Feed(const std::uint8_t* bytes, std::size_t size, UpiParamBlock* block, UpiParsedMessage* work,
          const SYSTEMTIME& now) {
  UpiFrameReader reader;
  for (std::size_t i = 0; i < size; ++i) {
    if (reader.Feed(bytes[i]) == UpiFrameReader::kAccepted) {
      UpiDecodeFrame(reader.Frame(), reader.Length(), reader.EndPosition(), block, work, now);
      Check(*block);
    }
  }
}

// Each body between 0xFF bytes as a message frame with its checksum; start
// bytes and end bytes inside a body are replaced so that it stays whole.
std::vector<std::uint8_t> Framed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  out.reserve(size + 64);
  std::size_t from = 0;
  while (from <= size) {
    std::size_t to = from;
    while (to < size && data[to] != 0xFF) ++to;
    const std::size_t start = out.size();
    out.insert(out.end(), {2, '2', '0', 'A'});
    for (std::size_t i = from; i < to; ++i) out.push_back(data[i] >= 1 && data[i] <= 5 ? 'x' : data[i]);
    out.push_back(4);
    unsigned sum = 0;
    for (std::size_t i = start; i < out.size(); ++i) sum += out[i];
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back(static_cast<std::uint8_t>(kHex[(sum >> 4) & 15]));
    out.push_back(static_cast<std::uint8_t>(kHex[sum & 15]));
    from = to + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int mode = data[0] % 3;
  ++data;
  --size;
  // The table and a file's worth of bytes are 26 KB each: made once, and
  // cleared for every input.
  static const auto block = std::make_unique<UpiParamBlock>();
  static std::vector<std::uint8_t> file(sizeof(UpiParamBlock));
  std::memset(block.get(), 0, sizeof *block);
  UpiParsedMessage work;
  SYSTEMTIME now{2024, 3, 0, 10, 12, 0, 0, 0};
  if (mode == 0) {
    Feed(data, size, block.get(), &work, now);
    return 0;
  }
  if (mode == 1) {
    const std::vector<std::uint8_t> frames = Framed(data, size);
    Feed(frames.data(), frames.size(), block.get(), &work, now);
    return 0;
  }
  // As it is, then as a whole block.
  UpiReadParams(data, size, block.get());
  Check(*block);
  std::memset(file.data(), 0, file.size());
  std::memcpy(file.data(), data, size < file.size() ? size : file.size());
  std::memcpy(file.data(), "10pr", 4);
  if (UpiReadParams(file.data(), file.size(), block.get()) != 0) return 0;
  Check(*block);
  // The table as read meets new messages and the clock.
  std::string more = "#7NJ1JUNQ: ZZZ[]202403101100120";  // letters the table leaves alone
  unsigned sum = 0;
  for (unsigned char c : more) sum += c;
  more += "=" + std::to_string(sum & 0xFFu);
  std::vector<std::uint8_t> bytes(more.begin(), more.end());
  const std::vector<std::uint8_t> frames = Framed(bytes.data(), bytes.size());
  Feed(frames.data(), frames.size(), block.get(), &work, now);
  UpiExpireMessages(block.get(), UpiLocalFileTime(SYSTEMTIME{2100, 1, 0, 1, 0, 0, 0, 0}));
  Check(*block);
  return 0;
}
