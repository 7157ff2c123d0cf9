// The hardware-key table: the keys the registry names, their bindings and
// defaults in the global settings, actions that may not be bound, the icon
// value, the hot keys of the application keys, saving and copying.
#include "ui/hard_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapdata/map_engine.h"
#include "platform/os/registry.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"
#include "res/strings_ui.h"
#include "ui/tests/ui_fixture.h"

namespace {

// Tests the hardware-key table from the registry to the registered hot keys. A test writes key
// names into the registry and, where needed, bindings into the settings; Load then joins both into
// records, which the tests read, change, register, save or copy. The fixture shares one engine and
// one table per test, and whatever Load is to see must be written before it is called. Results are
// checked in the records, in the second settings file and in the window layer's list of hot keys.
// One plain test covers the splitting of icon values without any of this.
class HardKeys : public ui_fixture::SettingsTest {
 protected:
  HardKeys() : engine_(std::make_unique<MapEngine>(EngineFactories{})) { OpenEngineSettings(); }
  // Runs even when an ASSERT has cut a test short, so hot keys it registered can't turn up in the
  // next test's list.
  ~HardKeys() override {
    for (const wm::HotKeyInfo& k : wm::GetHotKeys()) UnregisterHotKey(k.hwnd, k.id);
  }

  // The engine's pair over the fixture's files.
  void OpenEngineSettings() {
    OpenSettingsFile(engine_->GetSettings(), 0, folder_.Path("set.txt").c_str());
    OpenSettingsFile(engine_->GetSettings(), 1, folder_.Path("setglb.txt").c_str());
  }
  std::string Global(const char* key) {
    const char* v = GetSettingsFile(engine_->GetSettings(), 1)->Find(key);
    // Find gives null for a key that is not there, and a std::string must not be built from null.
    // The marker also keeps a missing key apart from an empty value.
    return v != nullptr ? v : "(none)";
  }

  // A value of the shell's record of application key 0xC0 + i.
  static void SetKeyValue(int i, const char16_t* name, const std::u16string& text) {
    // One hexadecimal digit is appended, so i must lie in 0 to 15: i = 3 gives a path ending in
    // 40C3.
    const std::u16string path = u"\\SOFTWARE\\Microsoft\\Shell\\Keys\\40C" + std::u16string(1, u"0123456789ABCDEF"[i]);
    HKEY k = nullptr;
    // A failing ASSERT returns from this helper only; the calling test runs on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the closing zero, as REG_SZ wants: the 8 characters of
    // "Кнопка 1" give 18.
    ASSERT_EQ(RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(k);
  }
  // Names for the keys 0xC1 to 0xC4, as a device with four buttons has.
  static void NameFourKeys() {
    // Adding i to the digit zero yields a single character, so this form works up to 9.
    for (int i = 1; i <= 4; ++i) SetKeyValue(i, u"Name", u"Кнопка " + std::u16string(1, u'0' + i));
  }

  std::unique_ptr<MapEngine> engine_;
  HardKeyTable table_;
};

TEST_F(HardKeys, FourNamedKeysGiveFourRecordsAndTheCursorKeysFollow) {
  NameFourKeys();
  SetKeyValue(5, u"Name", u"");     // an empty name: no record
  SetKeyValue(6, u"Icon", u"a,1");  // no name: no record
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  struct Expected {
    int key;
    int action;
    std::u16string name;
  } expected[] = {
      {0xC1, 1, u"Кнопка 1"},
      {0xC2, 2, u"Кнопка 2"},
      {0xC3, 45, u"Кнопка 3"},
      {0xC4, 17, u"Кнопка 4"},
      {VK_LEFT, 5, txt::kKeyLeft.fallback},
      {VK_RIGHT, 6, txt::kKeyRight.fallback},
      {VK_UP, 3, txt::kKeyUp.fallback},
      {VK_DOWN, 4, txt::kKeyDown.fallback},
      {VK_RETURN, 0, txt::kKeyEnter.fallback},
  };
  // Four named keys, four cursor keys and Enter. The named ones come first in the order of their
  // codes, which later tests rely on when they use At(0) or At(8).
  ASSERT_EQ(table_.Count(), 9);
  for (int i = 0; i < 9; ++i) {
    const HardKeyRecord* r = table_.At(i);
    EXPECT_EQ(r->Key, expected[i].key) << i;
    EXPECT_EQ(r->Action, expected[i].action) << i;
    EXPECT_EQ(std::u16string(r->Name), expected[i].name) << i;
    EXPECT_EQ(r->HotKey, -1);
    EXPECT_EQ(r->IconIndex, -1);
  }
  EXPECT_EQ(table_.Owner, engine_.get());
  EXPECT_EQ(table_.IsEnabled(), 1);
  // The missing keys were added with their defaults, all to "setglb.txt".
  EXPECT_EQ(Global("HardKeyOnOff"), "1");
  // The settings key ends in the key code as four hexadecimal digits: VK_DOWN is 0x28, hence
  // HardKey0028, and Enter is 0x0D.
  EXPECT_EQ(Global("HardKey00C3"), "45");
  EXPECT_EQ(Global("HardKey0028"), "4");
  EXPECT_EQ(Global("HardKey000D"), "0");
  // Key 0xC5 had an empty name and so got no record; Load must not add a setting for it either.
  EXPECT_EQ(Global("HardKey00C5"), "(none)");
}

// The count of five holds only while no key names from another test are left in the registry.
TEST_F(HardKeys, WithoutTheRegistryOnlyTheCursorKeysAndEnterAreThere) {
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  ASSERT_EQ(table_.Count(), 5);
  EXPECT_EQ(table_.At(0)->Key, VK_LEFT);
  EXPECT_EQ(table_.Find(0xC1), nullptr);
  EXPECT_EQ(table_.Load(nullptr), -1);
}

// Load replaces a forbidden action by 0 in the record but leaves the stored number alone. The
// cases take the three excluded numbers 7, 32 and 37, then 60 and -1 just outside the range; 12
// and 59 pass unchanged.
TEST_F(HardKeys, ActionsThatMayNotBeBoundLoadAsNone) {
  NameFourKeys();
  struct Case {
    const char* key;
    int stored;
    int loaded;
  } cases[] = {{"HardKey00C1", 7, 0},  {"HardKey00C2", 32, 0},  {"HardKey00C3", 37, 0}, {"HardKey00C4", 60, 0},
               {"HardKey0025", -1, 0}, {"HardKey0027", 12, 12}, {"HardKey000D", 59, 59}};
  // Stored before Load, which would otherwise fill in defaults such as 1 for 0xC1.
  for (const Case& c : cases) SetSettingInt(engine_->GetSettings(), c.key, c.stored, kSettingsByKey);
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  // Runs parallel to the cases: entry i is the code behind cases[i].key, so both lists must be
  // changed together.
  const int keys[] = {0xC1, 0xC2, 0xC3, 0xC4, VK_LEFT, VK_RIGHT, VK_RETURN};
  for (int i = 0; i < 7; ++i) {
    ASSERT_NE(table_.Find(keys[i]), nullptr);
    EXPECT_EQ(table_.Find(keys[i])->Action, cases[i].loaded) << cases[i].key;
    // The file keeps what it held.
    EXPECT_EQ(Global(cases[i].key), std::to_string(cases[i].stored));
  }
}

TEST_F(HardKeys, NamesAndIconsFromTheRegistry) {
  SetKeyValue(1, u"Name", std::u16string(100, u'и'));
  SetKeyValue(1, u"Icon", u"\\Windows\\keys.dll, 5 ");
  SetKeyValue(2, u"Name", u"Календарь");
  SetKeyValue(2, u"Icon", u"calendar.ico");
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  const HardKeyRecord* first = table_.Find(0xC1);
  ASSERT_NE(first, nullptr);
  // The hundred letters are cut to 79 on loading, not rejected.
  EXPECT_EQ(std::u16string(first->Name), std::u16string(79, u'и'));
  EXPECT_EQ(std::u16string(first->IconFile), u"\\Windows\\keys.dll");
  // The blanks around the number are dropped, so " 5 " reads as 5.
  EXPECT_EQ(first->IconIndex, 5);
  const HardKeyRecord* second = table_.Find(0xC2);
  EXPECT_EQ(std::u16string(second->IconFile), u"calendar.ico");
  EXPECT_EQ(second->IconIndex, -1);
}

// The last comma divides file and index, so "a,b,7" gives the file "a,b". A comma in first place
// would leave no file name, so ",3" stays whole with index -1. A comma with nothing behind it
// gives 0, while no comma at all gives -1.
TEST(IconValue, SplitAtTheLastCommaAfterTheFirstCharacter) {
  struct Case {
    const char16_t* value;
    const char16_t* file;
    int index;
  } cases[] = {
      {u"keys.dll, 5 ", u"keys.dll", 5},
      {u"keys.dll   ,12", u"keys.dll", 12},
      {u"a,b,7", u"a,b", 7},
      {u",3", u",3", -1},
      {u"plain.ico", u"plain.ico", -1},
      {u"x,", u"x", 0},
      {u"x,-2", u"x", -2},
      {u"", u"", -1},
  };
  for (const Case& c : cases) {
    WCHAR file[64];
    // No case expects 99, so an index the function failed to write would show.
    std::int32_t index = 99;
    SplitIconValue(c.value, file, 64, &index);
    EXPECT_EQ(std::u16string(file), c.file) << Utf16ToUtf8(c.value);
    EXPECT_EQ(index, c.index) << Utf16ToUtf8(c.value);
  }
}

TEST_F(HardKeys, BoundApplicationKeysAreHotKeysWithTheWindowsKey) {
  NameFourKeys();
  // Action 0 means unbound: this key keeps its record but must get no hot key.
  SetSettingInt(engine_->GetSettings(), "HardKey00C2", 0, kSettingsByKey);
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  ASSERT_EQ(table_.RegisterAll(nullptr), 0);
  // Reads the list afresh at each call and writes every entry as id, modifiers and key code.
  auto registered = [] {
    std::vector<std::string> out;
    for (const wm::HotKeyInfo& k : wm::GetHotKeys()) {
      out.push_back(std::to_string(k.id) + " " + std::to_string(k.modifiers) + " " + std::to_string(k.vk));
    }
    return out;
  };
  const std::string win = std::to_string(MOD_WIN);
  // Codes 193, 195 and 196 are 0xC1, 0xC3 and 0xC4. The unbound 0xC2 leaves a gap at id 3, so the
  // ids are not a running count of the registered keys.
  EXPECT_EQ(registered(), (std::vector<std::string>{"2 " + win + " 193", "4 " + win + " 195", "5 " + win + " 196"}));
  EXPECT_EQ(table_.Find(0xC1)->HotKey, 2);
  EXPECT_EQ(table_.Find(0xC2)->HotKey, -1);
  EXPECT_EQ(table_.Find(VK_LEFT)->HotKey, -1) << "cursor keys are no hot keys";
  // Registering again changes nothing; switched off, they are given back.
  table_.RegisterAll(nullptr);
  EXPECT_EQ(registered().size(), 3u);
  // Setting the field alone gives nothing back; the RegisterAll call that follows does it and also
  // resets each record's HotKey to -1.
  table_.Enabled = 0;
  table_.RegisterAll(nullptr);
  EXPECT_TRUE(registered().empty());
  EXPECT_EQ(table_.Find(0xC1)->HotKey, -1);
  table_.Enabled = 1;
  table_.RegisterAll(nullptr);
  table_.UnregisterAll(nullptr);
  EXPECT_TRUE(registered().empty());
  EXPECT_EQ(table_.Find(0xC4)->HotKey, -1);
}

TEST_F(HardKeys, SavedBindingsComeBackAndTheSwitchWithThem) {
  NameFourKeys();
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  // Record 0 is key 0xC1 and record 8, the last of nine, is Enter.
  table_.At(0)->Action = 30;
  table_.At(8)->Action = 36;  // Enter
  table_.Enabled = 0;
  ASSERT_EQ(table_.Save(engine_.get()), 0);
  EXPECT_EQ(Global("HardKeyOnOff"), "0");
  EXPECT_EQ(Global("HardKey00C1"), "30");
  EXPECT_EQ(Global("HardKey000D"), "36");
  // A fresh table, so the changed values can only have come from the settings.
  HardKeyTable again;
  ASSERT_EQ(again.Load(engine_.get()), 0);
  EXPECT_EQ(again.IsEnabled(), 0);
  EXPECT_EQ(again.Find(0xC1)->Action, 30);
  EXPECT_EQ(again.Find(VK_RETURN)->Action, 36);
  HardKeyTable unowned;
  EXPECT_EQ(unowned.Save(nullptr), -1);
}

TEST_F(HardKeys, ACopyTakesTheRecordsAndTheSwitchAndTheFirstRecordOfAKeyCounts) {
  NameFourKeys();
  ASSERT_EQ(table_.Load(engine_.get()), 0);
  table_.Enabled = 0;
  // A second record for 0xC1 goes in behind the loaded ones. Find must stop at the first match and
  // return action 1, not 44.
  HardKeyRecord twice;
  twice.Key = 0xC1;
  twice.Action = 44;
  ASSERT_EQ(table_.Add(&twice), 0);
  EXPECT_EQ(table_.Find(0xC1)->Action, 1);

  HardKeyTable copy;
  ASSERT_EQ(copy.Assign(&table_), 0);
  EXPECT_EQ(copy.Count(), table_.Count());
  // The copy had no owner and takes the source's; the table further down that already has one
  // keeps it.
  EXPECT_EQ(copy.Owner, engine_.get());
  EXPECT_EQ(copy.IsEnabled(), 0);
  EXPECT_EQ(std::u16string(copy.At(2)->Name), u"Кнопка 3");
  // Changing the copy and then looking at the source shows that the two tables hold separate
  // records.
  copy.At(0)->Action = 2;
  EXPECT_EQ(table_.At(0)->Action, 1) << "a copy, not the same records";
  EXPECT_EQ(copy.Assign(nullptr), -1);
  MapEngine other(EngineFactories{});
  HardKeyTable owned;
  owned.Owner = &other;
  owned.Assign(&table_);
  EXPECT_EQ(owned.Owner, &other);
  table_.Clear();
  EXPECT_EQ(table_.Count(), 0);
  EXPECT_EQ(table_.Find(0xC1), nullptr);
}

}  // namespace
