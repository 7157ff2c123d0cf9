/*
 * Converts names between code pages 866 and 1251 through two 256-entry tables, each built once on
 * first use and only read afterwards. Letters are mapped by fixed offsets, other shared characters
 * by one list of pairs used in both directions, and the rest by look-alikes. Only the shared
 * characters survive a round trip: 866 code 176 becomes 45 and comes back as 45.
 */
#include "routing/graph_codepage.h"

#include <array>
#include <initializer_list>

namespace {

using Table = std::array<BYTE, 256>;

void Put(Table* t, std::initializer_list<int> codes, int value) {
  for (int c : codes) (*t)[static_cast<std::size_t>(c)] = static_cast<BYTE>(value);
}

// Characters both code pages have, as (866, 1251) pairs beyond the letters
// А to я.
constexpr int kShared[][2] = {
    {240, 168}, {241, 184},  // Ё ё
    {242, 170}, {243, 186},  // Є є
    {244, 175}, {245, 191},  // Ї ї
    {246, 161}, {247, 162},  // Ў ў
    {248, 176},              // °
    {250, 183},              // ·
    {252, 185},              // №
    {253, 164},              // ¤
    {255, 160},              // no-break space
};

Table Make866To1251() {
  // Starts at zero, and the steps below give every code from 1 to 255 a value other than 0. A code
  // left out would become a terminator and cut a name short.
  Table t{};
  for (int c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
  for (int c = 128; c < 176; ++c) t[static_cast<std::size_t>(c)] = static_cast<BYTE>(c + 64);  // А..п
  // The lowercase letters are split in 866 by codes 176 to 223, hence two offsets: 175 + 64 = 239
  // and 224 + 16 = 240 are neighbours in 1251.
  for (int c = 224; c < 240; ++c) t[static_cast<std::size_t>(c)] = static_cast<BYTE>(c + 16);  // р..я
  for (const auto& pair : kShared) t[static_cast<std::size_t>(pair[0])] = static_cast<BYTE>(pair[1]);
  // Shades and box drawing.
  Put(&t, {176, 177, 178, 188, 189, 190, 196, 213, 217, 218, 219, 220, 223}, 45);
  Put(&t, {179, 181, 182, 185, 186, 198, 199, 202, 204, 207, 208, 221, 222, 254}, 166);
  Put(&t, {180, 193, 195, 197, 206, 215, 216}, 43);
  Put(&t, {183, 184, 187, 191}, 172);
  Put(&t, {192, 200, 211, 212}, 76);
  Put(&t, {194, 203, 209, 210}, 84);
  Put(&t, {205}, 61);
  Put(&t, {201, 214}, 227);
  Put(&t, {249}, 149);
  Put(&t, {251}, 118);
  return t;
}

Table Make1251To866() {
  Table t{};
  for (int c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
  for (int c = 192; c < 240; ++c) t[static_cast<std::size_t>(c)] = static_cast<BYTE>(c - 64);
  for (int c = 240; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<BYTE>(c - 16);
  // Reads the same pairs backwards, so these characters convert both ways without loss.
  for (const auto& pair : kShared) t[static_cast<std::size_t>(pair[1])] = static_cast<BYTE>(pair[0]);
  Put(&t, {128, 129, 131, 136, 138, 140, 141, 142, 143, 144, 152, 154, 156, 157, 158, 159, 163, 165, 178, 179, 180,
           188, 189, 190},
      '_');
  Put(&t, {130, 145, 146}, '\'');
  Put(&t, {132, 147, 148}, '"');
  Put(&t, {133}, ':');
  Put(&t, {137}, '%');
  Put(&t, {139, 171}, '<');
  Put(&t, {155, 187}, '>');
  Put(&t, {150, 151, 173}, '-');
  Put(&t, {153}, 'T');
  Put(&t, {169}, 'c');
  Put(&t, {174}, 'R');
  Put(&t, {177}, '+');
  Put(&t, {134}, 197);
  Put(&t, {135}, 216);
  Put(&t, {166}, 179);
  Put(&t, {172}, 191);
  Put(&t, {181}, 231);
  Put(&t, {149}, 7);
  Put(&t, {167}, 21);
  Put(&t, {182}, 20);
  return t;
}

const Table& To1251() {
  static const Table t = Make866To1251();
  return t;
}

const Table& To866() {
  static const Table t = Make1251To866();
  return t;
}

// A null pointer or n below 1 leaves the destination untouched.
void ConvertField(const char* source, char* destination, int n, const Table& table) {
  if (source == nullptr || destination == nullptr || n < 1) return;
  int i = 0;
  // The cast to BYTE matters where char is signed: a letter above 127 would otherwise give a
  // negative index.
  for (; i < n - 1 && source[i] != 0; ++i) destination[i] = static_cast<char>(table[static_cast<BYTE>(source[i])]);
  // Clears the whole tail, so no stale bytes reach a file record.
  for (; i < n; ++i) destination[i] = 0;
}

}  // namespace

BYTE Cp866To1251(BYTE c) { return To1251()[c]; }
BYTE Cp1251To866(BYTE c) { return To866()[c]; }

void ConvertField866To1251(const char* source, char* destination, int n) {
  ConvertField(source, destination, n, To1251());
}
void ConvertField1251To866(const char* source, char* destination, int n) {
  ConvertField(source, destination, n, To866());
}
