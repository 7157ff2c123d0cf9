/*
 * Turns script text into a list of events without running anything. ParseScript splits a line into
 * words, picks the event kind by the first one and checks the arguments strictly, so a wrong count
 * or a number out of range stops the parse with a message naming the line. Verbs and key names are
 * compared in upper case, while file names and typed characters keep their spelling.
 */
#include "platform/display/script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/text/utf.h"
#include "platform/wm/winuser.h"

namespace display {

namespace {

std::string Upper(std::string s) {
  // The cast matters for bytes above 127: toupper is undefined for negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool ParseLong(const std::string& s, long min, long max, long* out) {
  if (s.empty()) return false;
  // strtol reports overflow through errno alone and does not clear it, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  // Base 0 takes the prefix into account: "0x10" is 16 and "010" is 8. The whole word must be
  // used, so "12px" is refused, and out is untouched on failure.
  long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || end == s.c_str() || *end != 0 || v < min || v > max) return false;
  *out = v;
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

}  // namespace

UINT KeyFromName(const std::string& name) {
  static const struct {
    const char* name;
    UINT vk;
  } kNames[] = {
      {"APP1", VK_APP1}, {"APP2", VK_APP2},     {"APP3", VK_APP3},     {"APP4", VK_APP4},   {"APP5", VK_APP5},
      {"APP6", VK_APP6}, {"F1", VK_APP1},       {"F2", VK_APP2},       {"F3", VK_APP3},     {"F4", VK_APP4},
      {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT},   {"UP", VK_UP},         {"DOWN", VK_DOWN},   {"ENTER", VK_RETURN},
      {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE}, {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},   {"BACK", VK_BACK},
      {"BACKSPACE", VK_BACK}, {"SPACE", VK_SPACE}, {"DELETE", VK_DELETE}, {"HOME", VK_HOME}, {"END", VK_END},
      {"PGUP", VK_PRIOR}, {"PGDN", VK_NEXT},
  };
  std::string u = Upper(name);
  for (const auto& k : kNames) {
    if (u == k.name) return k.vk;
  }
  // "0x70" gives 112. Zero is out of range because it is the result for an unknown name. A bare
  // "5" is not read as a number here, which lets ParseScript type it as a character.
  if (u.size() > 2 && u[0] == '0' && u[1] == 'X') {
    long v;
    if (ParseLong(name, 1, 255, &v)) return static_cast<UINT>(v);
  }
  return 0;
}

bool ParseScript(const std::string& text, std::vector<Event>* events, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Captures the line number by reference, so the message names the line being read at that
  // moment.
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Scripts with CR LF line ends leave a CR behind, which would otherwise end up in a file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line);
    // Leading blanks are gone by now, so an indented "#" also starts a comment.
    if (w.empty() || w[0][0] == '#') continue;
    std::string verb = Upper(w[0]);
    Event e;
    e.line = number;
    if (verb == "TAP" || verb == "PRESS" || verb == "MOVE" || verb == "RELEASE") {
      long x, y;
      // The range is that of a signed 16-bit value, which is the room a mouse message has for a
      // coordinate.
      if (w.size() != 3 || !ParseLong(w[1], -32768, 32767, &x) || !ParseLong(w[2], -32768, 32767, &y))
        return fail("expected \"" + w[0] + " X Y\"");
      e.kind = verb == "TAP" ? Event::Kind::Tap
               : verb == "PRESS" ? Event::Kind::Press
               : verb == "MOVE"  ? Event::Kind::Move
                                 : Event::Kind::Release;
      e.x = static_cast<int>(x);
      e.y = static_cast<int>(y);
    } else if (verb == "KEY") {
      if (w.size() < 2 || w.size() > 3) return fail("expected \"key NAME [down|up]\"");
      UINT vk = KeyFromName(w[1]);
      std::u16string chars = Utf8ToUtf16(w[1]);
      // Key names win over characters. The length is counted in UTF-16 units, so an accented
      // letter of two bytes passes, while a character that needs a surrogate pair is refused as an
      // unknown key.
      if (vk == 0 && chars.size() == 1) {
        if (w.size() == 3) return fail("a character key has no down or up");
        e.kind = Event::Kind::Char;
        e.ch = chars[0];
      } else if (vk == 0) {
        return fail("unknown key \"" + w[1] + "\"");
      } else {
        e.kind = Event::Kind::Key;
        e.vk = vk;
        if (w.size() == 3) {
          std::string phase = Upper(w[2]);
          if (phase == "DOWN") {
            // Both flags start out true, so naming one phase means switching the other off.
            e.up = false;
          } else if (phase == "UP") {
            e.down = false;
          } else {
            return fail("expected down or up after the key name");
          }
        }
      }
    } else if (verb == "COMMAND") {
      long id;
      // The ID has to fit the low word of WM_COMMAND's wParam.
      if (w.size() != 2 || !ParseLong(w[1], 0, 0xFFFF, &id)) return fail("expected \"command ID\" (0..65535)");
      e.kind = Event::Kind::Command;
      e.id = static_cast<UINT>(id);
    } else if (verb == "WAIT" || verb == "PAUSE") {
      long ms;
      // The limit is one day, far below the 31 bits that the clock's signed differences can span.
      if (w.size() != 2 || !ParseLong(w[1], 0, 86400000L, &ms)) {
        return fail("expected \"" + w[0] + " MS\" (0..86400000)");
      }
      e.kind = verb == "WAIT" ? Event::Kind::Wait : Event::Kind::Pause;
      e.ms = static_cast<DWORD>(ms);
    } else if (verb == "SHOT") {
      // The file name is the rest of the line, so it may hold blanks.
      std::size_t at = line.find_first_not_of(" \t", line.find_first_of(" \t", line.find_first_not_of(" \t")));
      // The position is found in three hops: start of the verb, the blank after it, the next
      // non-blank. For "  shot my file.png" these are 2, 6 and 7. With nothing after the verb the
      // search ends in npos.
      if (w.size() < 2 || at == std::string::npos) return fail("expected \"shot FILE.png\"");
      std::string path = line.substr(at);
      while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
      e.kind = Event::Kind::Shot;
      e.path = path;
    } else if (verb == "SIP") {
      // A missing or surplus word leaves the state empty, which fails the same test as a wrong
      // word.
      std::string state = w.size() == 2 ? Upper(w[1]) : std::string();
      if (state != "UP" && state != "DOWN") return fail("expected \"sip up\" or \"sip down\"");
      e.kind = Event::Kind::Sip;
      e.up = state == "UP";
    } else {
      return fail("unknown event \"" + w[0] + "\"");
    }
    // Events are appended, so whatever the caller's list already held stays in front.
    events->push_back(e);
  }
  return true;
}

}  // namespace display
