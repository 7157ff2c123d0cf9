/*
 * Turns a stream of bytes into navigation values. FeedByte gathers a line and Parse splits it into
 * fields, compares the checksum and passes it to the function for its sentence, which writes into
 * the shared data_ and returns a kNmea result. Values are stored as they are read, so a refused
 * sentence can leave some of its own behind; the result tells whether a position may be used.
 * data_ lasts from one sentence to the next, and RMC depends on the satellite count that GGA left
 * there.
 */
#include "gps/nmea_parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kKnotsToKmh = 1.852;
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr std::int32_t kMaxCount = 999;  // satellites, list sizes, message numbers

// Characters each reader keeps of its field; the rest is dropped.
constexpr int kNameChars = 31;
constexpr int kIntChars = 64;
constexpr int kNumberChars = 131;
constexpr int kTimeChars = 79;
// Two characters are kept so that a longer field still differs from a single letter: cut to one,
// "AB" would pass as "A".
constexpr int kLetterChars = 2;
constexpr int kChecksumChars = 64;

std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A view into the line buffer, neither copied nor zero-terminated, so it holds only while that
// line does. present tells a missing field from an empty one, which the readers treat differently.
struct Field {
  const char* p = nullptr;
  int n = 0;
  bool present = false;

  Field Cut(int limit) const { return Field{p, n < limit ? n : limit, present}; }
  bool Is(const char* text) const {
    const int len = static_cast<int>(std::strlen(text));
    return present && n == len && std::memcmp(p, text, static_cast<std::size_t>(len)) == 0;
  }
};

// One line split into its data fields (field 0 the sentence name) and the
// checksum text after its first "*". The line's content ends at its first
// carriage return, line feed or zero byte.
class SplitLine {
 public:
  // Cannot be exceeded by a line of 254 bytes: "$" followed by 253 commas gives 254 fields.
  static constexpr int kMaxFields = NmeaParser::kLineSize;

  // Splitting starts after the "$". The sum takes in the commas but neither the "$" nor the "*".
  // For "$GPGLL*50" the two G and the two L cancel out, leaving P, which is 0x50, so the checksum
  // matches.
  SplitLine(const char* text, int length) : text_(text) {
    int start = 1;
    int i = 1;
    for (; i < length; ++i) {
      const char c = text[i];
      if (c == ',') {
        Add(start, i);
        start = i + 1;
      } else if (c == '*') {
        Add(start, i);
        hasStar_ = true;
        int stop = i + 1;
        while (stop < length && !IsEnd(text[stop]) && text[stop] != ',' && text[stop] != '*') ++stop;
        checksum_ = Field{text + i + 1, stop - i - 1, true};
        return;
      } else if (IsEnd(c)) {
        break;
      }
      sum_ ^= static_cast<BYTE>(c);
    }
    Add(start, i);
  }

  Field At(int k) const { return k < count_ ? Field{text_ + starts_[k], ends_[k] - starts_[k], true} : Field{}; }

  // The text after the "*" read as hexadecimal digits up to the first other
  // character (none: 0) equals the exclusive-or of the bytes before it.
  bool ChecksumMatches() const {
    if (!hasStar_) return false;
    const Field text = checksum_.Cut(kChecksumChars);
    std::uint32_t value = 0;
    int i = 0;
    for (; i < text.n; ++i) {
      const char c = text.p[i];
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        break;
      }
      value = value * 16u + static_cast<std::uint32_t>(digit);
    }
    // Text that begins with a character other than a hexadecimal digit is refused here, or it
    // would be compared as 0.
    if (i == 0 && text.n > 0) return false;
    return value == sum_;
  }

 private:
  static bool IsEnd(char c) { return c == '\r' || c == '\n' || c == 0; }

  void Add(int start, int end) {
    if (count_ >= kMaxFields) return;
    starts_[count_] = static_cast<std::int16_t>(start);
    ends_[count_] = static_cast<std::int16_t>(end);
    ++count_;
  }

  const char* text_;
  std::int16_t starts_[kMaxFields];
  std::int16_t ends_[kMaxFields];
  int count_ = 0;
  bool hasStar_ = false;
  Field checksum_;
  std::uint32_t sum_ = 0;
};

// atoi of the field: optional sign and the leading digits, saturating; an
// empty field reads 0. False for a missing field.
bool ReadInt(const Field& field, std::int32_t* out) {
  if (!field.present) return false;
  const Field f = field.Cut(kIntChars);
  int i = 0;
  bool negative = false;
  if (i < f.n && (f.p[i] == '+' || f.p[i] == '-')) negative = f.p[i++] == '-';
  std::int64_t v = 0;
  for (; i < f.n && f.p[i] >= '0' && f.p[i] <= '9'; ++i) {
    v = v * 10 + (f.p[i] - '0');
    // Capping inside the loop keeps the next multiplication within 64 bits. The cap is one above
    // INT32_MAX so that the lowest negative value is reachable: 9999999999 gives 2147483647 and
    // -9999999999 gives -2147483648.
    if (v > 0x80000000LL) v = 0x80000000LL;
  }
  if (negative) v = -v;
  *out = static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v);
  return true;
}

// The whole field as finite decimal text ("+" allowed before it); an empty
// field reads 0. False for a missing field or any other text.
bool ReadNumber(const Field& field, double* out) {
  if (!field.present) return false;
  const Field f = field.Cut(kNumberChars);
  if (f.n == 0) {
    *out = 0.0;
    return true;
  }
  const char* first = f.p;
  const char* last = f.p + f.n;
  if (*first == '+') {
    ++first;
    // from_chars takes no plus sign, so it is skipped above; "+-5" must be refused here, or it
    // would read as -5.
    if (first == last || *first == '+' || *first == '-') return false;
  }
  double v = 0.0;
  const auto [end, error] = std::from_chars(first, last, v, std::chars_format::fixed);
  // The fixed format stops at an exponent, so "1e5" ends early and is refused. from_chars also
  // accepts "inf" and "nan", which the last test turns away.
  if (error != std::errc() || end != last || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// hhmmss with anything after it (fractions of seconds) dropped.
bool ReadTime(const Field& field, std::int32_t* out) {
  if (!field.present) return false;
  const Field f = field.Cut(kTimeChars);
  if (f.n < 6) return false;
  int pairs[3];
  for (int k = 0; k < 3; ++k) {
    const char a = f.p[2 * k];
    const char b = f.p[2 * k + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    pairs[k] = (a - '0') * 10 + (b - '0');
  }
  // Second 60 is let through for a leap second, so 235960 gives 86400, one more than the last
  // ordinary second. 123519 gives 45319.
  if (pairs[0] > 23 || pairs[1] > 59 || pairs[2] > 60) return false;
  *out = (pairs[0] * 60 + pairs[1]) * 60 + pairs[2];
  return true;
}

// dddmm.mmmm and its hemisphere letter into radians: degrees below the
// limit, minutes below 60, and the letter positive or negative.
bool ReadAngle(const Field& value, const Field& hemisphere, bool longitude, double* out) {
  double v;
  if (!ReadNumber(value, &v) || v < 0.0) return false;
  const Field h = hemisphere.Cut(kLetterChars);
  if (!h.present || h.n == 0) return false;
  const char positive = longitude ? 'E' : 'N';
  const char negative = longitude ? 'W' : 'S';
  const char c = h.p[0] >= 'a' && h.p[0] <= 'z' ? static_cast<char>(h.p[0] - 'a' + 'A') : h.p[0];
  if (c != positive && c != negative) return false;
  const double limit = longitude ? 180.0 : 90.0;
  if (v >= limit * 100.0) return false;
  // Degrees are the digits above the last two whole ones: latitude 4807.038 splits into 48 degrees
  // and 7.038 minutes, giving 48.1173 degrees.
  const double d = longitude ? std::trunc(v * 0.01) : std::floor(std::trunc(v) / 100.0);
  const double minutes = v - 100.0 * d;
  const double degrees = d + minutes / 60.0;
  // The range test above lets 4860 through, but it would hold 60 minutes and is refused here.
  if (minutes >= 60.0 || degrees >= limit) return false;
  *out = (c == negative ? -degrees : degrees) * kDegToRad;
  return true;
}

bool IsValidStatus(const Field& field) { return field.Cut(kLetterChars).Is("A"); }

bool IsTalker(const char* p) {
  static const char kTalkers[][3] = {"GP", "GN", "GL", "GA", "GB", "BD"};
  for (const char* t : kTalkers) {
    if (p[0] == t[0] && p[1] == t[1]) return true;
  }
  return false;
}

enum class Sentence { kNone, kGga, kGsa, kGsv, kGll, kRmc };

Sentence SentenceOf(const Field& name) {
  const Field f = name.Cut(kNameChars);
  // The length is tested first, because IsTalker and the comparisons below read five bytes without
  // checking.
  if (!f.present || f.n != 5 || !IsTalker(f.p)) return Sentence::kNone;
  const char* t = f.p + 2;
  if (std::memcmp(t, "GGA", 3) == 0) return Sentence::kGga;
  if (std::memcmp(t, "GSA", 3) == 0) return Sentence::kGsa;
  if (std::memcmp(t, "GSV", 3) == 0) return Sentence::kGsv;
  if (std::memcmp(t, "GLL", 3) == 0) return Sentence::kGll;
  if (std::memcmp(t, "RMC", 3) == 0) return Sentence::kRmc;
  return Sentence::kNone;
}

// The parse of one sentence kind: its result and whether a field was
// missing or unreadable.
struct Outcome {
  int result;
  bool malformed;
};

Outcome Done(int result) { return Outcome{result, false}; }
Outcome Broken(int result) { return Outcome{result, true}; }

Outcome ParseGga(const SplitLine& line, const NmeaQuality& quality, NmeaDataRecord* d) {
  double fixQuality;
  double satellites;
  if (!ReadNumber(line.At(6), &fixQuality) || !ReadNumber(line.At(7), &satellites)) return Broken(kNmeaNothing);
  // The range is limited before the cast, since converting a double too large for the integer is
  // undefined.
  d->FixQuality = fixQuality <= 0.0 ? 0 : (fixQuality >= 9.0 ? 9 : static_cast<std::int32_t>(fixQuality));
  // A GGA without a usable position still reports kNmeaParsed when it names satellites, which is
  // why these two fields are read before the others.
  const int fallback = satellites > 0.0 ? kNmeaParsed : kNmeaNothing;
  if (quality.QualityTest != 0 && fixQuality <= 0.0) return Done(fallback);
  if (!ReadTime(line.At(1), &d->Time)) return Broken(fallback);
  if (!ReadAngle(line.At(2), line.At(3), false, &d->Latitude)) return Broken(fallback);
  if (!ReadAngle(line.At(4), line.At(5), true, &d->Longitude)) return Broken(fallback);
  if (!ReadNumber(line.At(9), &d->Altitude)) return Broken(fallback);
  double separation;
  if (!ReadNumber(line.At(11), &separation)) return Broken(fallback);
  d->Altitude += separation;
  d->SatellitesUsed = satellites >= kMaxCount ? kMaxCount : static_cast<std::int32_t>(satellites);
  if (d->SatellitesUsed < 0) d->SatellitesUsed = 0;
  if (quality.MinSatellites > 0 && d->SatellitesUsed < quality.MinSatellites) return Done(fallback);
  return Done(kNmeaPosition);
}

// Checks the sentence without storing anything. ReadInt accepts any field that is present, so
// fields 1 to 14 need only exist, while 15 to 17 must also be empty or numeric.
Outcome ParseGsa(const SplitLine& line) {
  std::int32_t n;
  double v;
  if (!line.At(1).present || !ReadInt(line.At(2), &n)) return Broken(kNmeaNothing);
  for (int k = 3; k <= 14; ++k) {
    if (!ReadInt(line.At(k), &n)) return Broken(kNmeaNothing);
  }
  for (int k = 15; k <= 17; ++k) {
    if (!ReadNumber(line.At(k), &v)) return Broken(kNmeaNothing);
  }
  return Done(kNmeaParsed);
}

Outcome ParseGsv(const SplitLine& line, NmeaDataRecord* d) {
  std::int32_t message;
  std::int32_t inView;
  if (!ReadInt(line.At(2), &message)) return Broken(kNmeaNothing);
  if (message < 1 || message > kMaxCount) return Done(kNmeaNothing);
  if (!ReadInt(line.At(3), &inView)) return Broken(kNmeaNothing);
  inView = Clamp(inView, 0, kMaxCount);
  // The first message starts a new list, so signals of the previous one must not remain in the
  // table.
  if (message == 1) {
    for (NmeaSatellite& s : d->Table) s = NmeaSatellite{0, 0, 0, -1};
  }
  d->ListInView = inView;
  const int first = (message - 1) * 4;
  int groups = 0;
  for (int k = 0; k < 4 && first + k < inView; ++k) {
    const int f = 4 + 4 * k;
    NmeaSatellite s;
    if (!ReadInt(line.At(f), &s.Prn) || !ReadInt(line.At(f + 1), &s.Elevation) ||
        !ReadInt(line.At(f + 2), &s.Azimuth)) {
      return Broken(kNmeaNothing);
    }
    const int entry = first + k;
    s.Snr = entry < NmeaDataRecord::kTableSize ? d->Table[entry].Snr : -1;
    ReadInt(line.At(f + 3), &s.Snr);  // a missing field keeps -1
    if (entry < NmeaDataRecord::kTableSize) d->Table[entry] = s;
    ++groups;
  }
  // The list is complete when this message reaches the count in view. With 10 in view, message 2
  // ends at 8 and returns kNmeaParsed; message 3 starts at 8, reads two groups and completes it.
  // With 0 in view, message 1 completes it at once.
  if (first + groups < inView) return Done(kNmeaParsed);
  // The table holds 12 entries, so with 14 in view the signal count covers the first 12 while
  // SatellitesInView still says 14.
  const int listed = inView < NmeaDataRecord::kTableSize ? inView : NmeaDataRecord::kTableSize;
  int withSignal = 0;
  for (int i = 0; i < listed; ++i) {
    if (d->Table[i].Snr >= 1) ++withSignal;
  }
  d->SatellitesInView = inView;
  d->SatellitesWithSignal = withSignal;
  return Done(kNmeaSatellites);
}

Outcome ParseGll(const SplitLine& line, const NmeaQuality& quality, NmeaDataRecord* d) {
  if (!ReadTime(line.At(5), &d->Time)) return Broken(kNmeaNothing);
  if (!ReadAngle(line.At(1), line.At(2), false, &d->Latitude)) return Broken(kNmeaNothing);
  if (!ReadAngle(line.At(3), line.At(4), true, &d->Longitude)) return Broken(kNmeaNothing);
  const Field status = line.At(6);
  if (!status.present) return Broken(kNmeaNothing);
  if (IsValidStatus(status)) return Done(kNmeaPosition);
  d->SatellitesUsed = 0;
  return Done(quality.QualityTest != 0 ? kNmeaNothing : kNmeaPosition);
}

Outcome ParseRmc(const SplitLine& line, const NmeaQuality& quality, NmeaDataRecord* d) {
  // Cleared before any field is read, so a refused RMC does not leave the speed or course of an
  // earlier one.
  d->Speed = 0.0;
  d->Course = 0.0;
  d->SpeedGiven = 0;
  d->CourseGiven = 0;
  if (!ReadTime(line.At(1), &d->Time)) return Broken(kNmeaNothing);
  if (!IsValidStatus(line.At(2))) {
    d->SatellitesUsed = 0;
    if (quality.QualityTest != 0) return Done(kNmeaNothing);
  }
  if (!ReadAngle(line.At(3), line.At(4), false, &d->Latitude)) return Broken(kNmeaNothing);
  if (!ReadAngle(line.At(5), line.At(6), true, &d->Longitude)) return Broken(kNmeaNothing);
  double knots;
  if (!ReadNumber(line.At(7), &knots)) return Broken(kNmeaNothing);
  // An empty field also reads as 0, so its length decides whether a speed was given. 10 knots
  // become 18.52 km/h.
  if (line.At(7).n > 0) {
    d->Speed = knots * kKnotsToKmh;
    d->SpeedGiven = 1;
  }
  double course;
  if (!ReadNumber(line.At(8), &course)) return Broken(kNmeaNothing);
  // The satellite count comes from an earlier GGA, and an invalid GLL or RMC sets it to 0. No
  // other sentence raises it, so without a GGA the course stays not given.
  if (d->SatellitesUsed != 0 && line.At(8).n > 0) {
    d->Course = course;
    d->CourseGiven = 1;
  }
  return Done(kNmeaPosition);
}

}  // namespace

void NmeaDataRecord::Reset() {
  // Clearing the raw bytes requires the record to stay plain data, without virtual functions or
  // members that need construction.
  std::memset(this, 0, sizeof *this);
  for (NmeaSatellite& s : Table) s.Snr = -1;
}

NmeaParser::NmeaParser() {
  data_.Reset();
  std::memset(line_, 0, sizeof line_);
}

int NmeaParser::FeedByte(BYTE b) {
  // A "$" restarts the line even in the middle of another, so after a broken line the next
  // sentence is read normally.
  if (b == '$') {
    line_[0] = '$';
    line_[1] = 0;
    length_ = 1;
    return kNmeaNothing;
  }
  if (length_ == 0) return kNmeaNothing;
  // A byte is stored only while length_ is at most 253, so the closing zero lands at index 254 at
  // most, inside the buffer.
  if (length_ >= kMaxLine) {
    // Too long: dropped up to the next "$".
    length_ = 0;
    line_[0] = 0;
    return kNmeaNothing;
  }
  line_[length_++] = static_cast<char>(b);
  if (b != '\n') return kNmeaNothing;
  line_[length_] = 0;
  const int result = Parse();
  length_ = 0;
  line_[0] = 0;
  return result;
}

// Uses the same buffer as FeedByte, so a line that FeedByte has begun is lost.
int NmeaParser::ParseLine(const char* line, int length) {
  if (line == nullptr || length < 0) return kNmeaNothing;
  if (length > kMaxLine) return kNmeaNothing;
  std::memcpy(line_, line, static_cast<std::size_t>(length));
  line_[length] = 0;
  length_ = length;
  const int result = Parse();
  length_ = 0;
  line_[0] = 0;
  return result;
}

int NmeaParser::Parse() {
  if (length_ < 4 || line_[0] != '$') return kNmeaNothing;
  ++counts_.Lines;
  const SplitLine line(line_, length_);
  const bool checksumOk = line.ChecksumMatches();
  if (checksumOk) ++counts_.ChecksumOk;
  const Sentence kind = SentenceOf(line.At(0));
  if (kind == Sentence::kNone) return kNmeaNothing;
  if (!checksumOk) {
    ++counts_.BadChecksum;
    return kNmeaNothing;
  }
  Outcome outcome{kNmeaNothing, false};
  switch (kind) {
    case Sentence::kGga:
      outcome = ParseGga(line, quality_, &data_);
      break;
    case Sentence::kGsa:
      outcome = ParseGsa(line);
      break;
    case Sentence::kGsv:
      outcome = ParseGsv(line, &data_);
      break;
    case Sentence::kGll:
      outcome = ParseGll(line, quality_, &data_);
      break;
    case Sentence::kRmc:
      outcome = ParseRmc(line, quality_, &data_);
      break;
    case Sentence::kNone:
      break;
  }
  // The result goes before the malformed mark: a GGA with satellites but an unreadable position
  // returns kNmeaParsed and counts as accepted.
  if (outcome.result > 0) {
    ++counts_.Accepted;
  } else if (outcome.malformed) {
    ++counts_.Malformed;
  }
  return outcome.result;
}
