/*
 * Checks the process-wide count of open modal dialogs, the replaceable set of application
 * services, and who owns a font handle. The count, the message box hook and the installed services
 * are shared state, so the tests put them back before they end. Message boxes are watched through
 * a hook that answers in their place, which lets the count be sampled at the moment a box is up.
 * The font tests ask GDI whether a handle still names an object.
 */
#include "core/frame_fonts.h"
#include "core/modal_guard.h"
#include "core/shell_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/messages.h"
#include "platform/gdi/wingdi.h"
#include "platform/os/error.h"
#include "platform/os/message_box.h"
#include "res/strings_core.h"

namespace {

TEST(ModalGuard, CountsEntriesAndLeaves) {
  ModalGuard::Reset();
  // Enter returns the address of the one shared counter, so this pointer goes on showing later
  // entries: after the second Enter it reads 2.
  std::int32_t* count = ModalGuard::Enter();
  EXPECT_EQ(*count, 1);
  EXPECT_EQ(ModalGuard::Enter(), count);
  EXPECT_EQ(*count, 2);
  EXPECT_TRUE(ModalGuard::IsOpen());
  ModalGuard::Leave();
  ModalGuard::Leave();
  EXPECT_FALSE(ModalGuard::IsOpen());
  ModalGuard::Leave();  // one too many: below 0 is not open
  EXPECT_EQ(ModalGuard::Count(), -1);
  EXPECT_FALSE(ModalGuard::IsOpen());
  ModalGuard::Reset();
  EXPECT_EQ(ModalGuard::Count(), 0);
}

// The program's message boxes count as an open modal dialog while they are
// shown, and only then.
TEST(ModalGuard, HeldByEveryMessageBoxWhileItIsShown) {
  // Static, so the hook can use it without a capture. It also keeps its contents between runs,
  // hence the clear.
  static std::vector<int> counts;
  counts.clear();
  const MessageBoxHook previous = SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT type) {
    counts.push_back(ModalGuard::Count());
    return DefaultMessageBoxResult(type);
  });
  ModalGuard::Reset();
  struct Case {
    const char* name;
    int (*show)();
  } cases[] = {
      {"ShowError", [] { return ShowError(txt::kCannotOpenFile, u"a.txt"); }},
      {"ShowErrorFmt", [] { return ShowErrorFmt(u"%d", 3); }},
      {"ShowMessageFmt", [] { return ShowMessageFmt(u"x", u"%S", "abc"); }},
      {"ShowLastError", [] {
         // Set right before the call, since other system calls in between could replace the last
         // error.
         SetLastError(ERROR_FILE_NOT_FOUND);
         return ShowLastError();
       }},
  };
  for (const Case& c : cases) {
    counts.clear();
    EXPECT_EQ(c.show(), IDOK) << c.name;
    // Comparing the whole vector proves two things: exactly one box came up, and the count was 1
    // at that moment.
    EXPECT_EQ(counts, std::vector<int>{1}) << c.name;
    EXPECT_EQ(ModalGuard::Count(), 0) << c.name << " left the guard entered";
  }
  // Inside a dialog already counted, the box adds one.
  ModalGuard::Enter();
  counts.clear();
  ShowErrorFmt(u"x");
  EXPECT_EQ(counts, std::vector<int>{2});
  ModalGuard::Leave();
  EXPECT_EQ(ModalGuard::Count(), 0);
  SetMessageBoxHook(previous);
}

TEST(ShellServices, DefaultsUntilTheApplicationInstallsItsOwn) {
  EXPECT_EQ(IsSmallScreen(), 0);
  EXPECT_EQ(GetOsMajorVersion(), 0);
  EXPECT_EQ(GetFrameFonts(), nullptr);
  EXPECT_EQ(ApplyFrameFont(), -1);

  struct App : ShellServices {
    FrameFonts fonts;
    int applied = 0;
    int IsSmallScreen() override { return 1; }
    int GetOsMajorVersion() override { return 4; }
    FrameFonts* GetFrameFonts() override { return &fonts; }
    int ApplyFrameFont() override {
      ++applied;
      return 0;
    }
  } app;
  // InstallService returns the service it replaces. app is a local, so it must be uninstalled
  // before the test returns, or the shared pointer would outlive it.
  ShellServices* before = InstallService<ShellServices>(&app);
  EXPECT_EQ(IsSmallScreen(), 1);
  EXPECT_EQ(GetOsMajorVersion(), 4);
  EXPECT_EQ(GetFrameFonts(), &app.fonts);
  EXPECT_EQ(ApplyFrameFont(), 0);
  EXPECT_EQ(app.applied, 1);
  EXPECT_EQ(InstallService<ShellServices>(before), &app);
  EXPECT_EQ(GetFrameFonts(), nullptr);
  InstallService<ShellServices>(nullptr);  // none means the defaults
  EXPECT_EQ(ApplyFrameFont(), -1);
}

TEST(FrameFonts, NewHolderIsAllZero) {
  FrameFonts fonts;
  for (int i = 0; i < FrameFonts::kCount; ++i) {
    EXPECT_EQ(fonts.fonts[i].Get(), nullptr);
    EXPECT_EQ(fonts.words[i], 0u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&fonts.specs[i]);
    for (std::size_t b = 0; b < sizeof(FontSpec); ++b) EXPECT_EQ(bytes[b], 0) << i << ":" << b;
  }
  // 20 bytes of LONGs, 8 single bytes and 32 two-byte characters of face name make 92, with no
  // padding between.
  static_assert(sizeof(FontSpec) == 92, "the LOGFONTW layout");
}

TEST(FrameFonts, HolderDeletesTheFontItReplaces) {
  LOGFONTW lf{};
  lf.lfHeight = 12;
  HFONT first = CreateFontIndirectW(&lf);
  HFONT second = CreateFontIndirectW(&lf);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  {
    FontHolder holder;
    holder.Attach(first);
    holder.Attach(first);  // the same font again is not deleted
    // GetObjectType gives 0 for a handle that no longer names an object, which is how deletion is
    // seen here.
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_FONT));
    holder.Attach(second);
    EXPECT_EQ(GetObjectType(first), 0u);  // deleted
    EXPECT_EQ(holder.Get(), second);
  }
  EXPECT_EQ(GetObjectType(second), 0u);  // deleted with the holder

  HFONT kept = CreateFontIndirectW(&lf);
  {
    FontHolder holder;
    holder.Attach(kept);
    // Detach hands ownership back, so the holder's destructor leaves this font alone and the test
    // deletes it itself.
    EXPECT_EQ(holder.Detach(), kept);
    EXPECT_EQ(holder.Get(), nullptr);
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_FONT));
  DeleteObject(kept);
}

}  // namespace
