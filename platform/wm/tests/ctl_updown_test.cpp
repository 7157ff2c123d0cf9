// Up-down controls: the buddy edit that follows the position, the range
// that stops (or wraps) the arrows but not what is typed, the parent's say
// over each step, the buddy's arrow keys, and the place beside the buddy.
#include "platform/wm/ctl_updown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

constexpr int kEditId = 1231;
constexpr int kSpinId = 1230;
// The usual set for the tests. Those that need other alignment, wrapping or thousands marks pass
// their own styles.
constexpr DWORD kBuddyStyles = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

class UpDownTest : public wmtest::ControlTest {
 protected:
  // An edit at (10, 10) 80 x 22 and its up-down, made after it.
  void MakePair(DWORD style = kBuddyStyles) {
    // The edit has to come first: UDS_AUTOBUDDY takes the window before the control as its buddy.
    edit = MakeControl(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 80, 22, kEditId);
    // The place given here does not last, since an aligned control moves to its buddy's edge. The
    // width of 12 does, and is taken out of the edit.
    spin = MakeControl(UPDOWN_CLASSW, u"", style, 0, 0, 12, 22, kSpinId);
    rec.Clear();
  }
  // The lower bound goes in wParam and the upper in lParam. Lower may be greater than upper, which
  // turns the arrows' direction round.
  void Range(int lower, int upper) { SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void SetPos(int pos) { SendMessageW(spin, UDM_SETPOS32, 0, pos); }
  std::u16string Shown() const { return ctl::WindowText(edit); }

  // Screen points on the two arrows.
  POINT UpArrow() const {
    RECT r{};
    GetWindowRect(spin, &r);
    // 3 pixels from the top edge is well inside the upper half of a 22-pixel control; DownArrow
    // does the same from the bottom.
    return POINT{(r.left + r.right) / 2, r.top + 3};
  }
  POINT DownArrow() const {
    RECT r{};
    GetWindowRect(spin, &r);
    return POINT{(r.left + r.right) / 2, r.bottom - 3};
  }
  void Tap(POINT p) {
    Pen(WM_LBUTTONDOWN, p);
    Pen(WM_LBUTTONUP, p);
    display.now += 1000;
  }

  // The parent's WM_VSCROLL requests from the control: (code, position).
  std::vector<std::pair<int, int>> Scrolls() const {
    std::vector<std::pair<int, int>> out;
    for (const Msg& m : rec.Of(WM_VSCROLL)) {
      if (m.hwnd == top && reinterpret_cast<HWND>(m.lParam) == spin) {
        // The position fits a signed 16-bit word here; values beyond 32767 would not survive the
        // trip.
        out.push_back({LOWORD(m.wParam), static_cast<SHORT>(HIWORD(m.wParam))});
      }
    }
    return out;
  }

  HWND edit = nullptr;
  HWND spin = nullptr;
};

TEST_F(UpDownTest, ArrowsStepTheBuddyAndStopAtTheRange) {
  MakePair();
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
  Range(1, 5);
  SetPos(4);
  EXPECT_EQ(Shown(), u"4");
  std::vector<NMUPDOWN> asked;
  // The handler only looks on: it returns false and leaves the result alone, so no step is changed
  // or refused.
  rec.handlers[top] = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg == WM_NOTIFY) {
      const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
      EXPECT_EQ(nm->hdr.hwndFrom, spin);
      EXPECT_EQ(nm->hdr.idFrom, static_cast<UINT_PTR>(kSpinId));
      // The structure is copied, as the pointer is good only while the message is being handled.
      if (nm->hdr.code == static_cast<UINT>(UDN_DELTAPOS)) asked.push_back(*nm);
    }
    return false;
  };
  for (int i = 0; i < 3; ++i) Tap(UpArrow());
  EXPECT_EQ(Shown(), u"5");
  ASSERT_EQ(asked.size(), 3u);
  // iPos is the position before the step. The parent is asked on each of the three taps, even the
  // last two, where the position is already at 5 and cannot rise.
  EXPECT_EQ(asked[0].iPos, 4);
  EXPECT_EQ(asked[2].iPos, 5);
  EXPECT_EQ(asked[0].iDelta, 1);
  // A move, then an end for every press; nothing moves at the end of the range.
  EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 5}, {SB_ENDSCROLL, 5},
                                                          {SB_ENDSCROLL, 5}, {SB_ENDSCROLL, 5}}));
  // Four taps go from 5 down to 1 and the other two find the end of the range.
  for (int i = 0; i < 6; ++i) Tap(DownArrow());
  EXPECT_EQ(Shown(), u"1");
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 1);
  EXPECT_EQ(asked.back().iDelta, -1);
}

TEST_F(UpDownTest, TakesItsPlaceAtTheBuddysEdge) {
  // The edit starts as 10 to 90 and gives 12 pixels to the control. On the right that leaves it 10
  // to 78 with the control at 78; on the left the control takes 10 to 22 and the edit begins at
  // 22. Either way the edit is 80 - 12 = 68 wide.
  struct Case {
    DWORD align;
    int editLeft;
    int spinLeft;
  } cases[] = {{UDS_ALIGNRIGHT, 10, 78}, {UDS_ALIGNLEFT, 22, 10}};
  for (const Case& c : cases) {
    MakePair(UDS_AUTOBUDDY | UDS_SETBUDDYINT | c.align);
    RECT er{};
    RECT sr{};
    GetWindowRect(edit, &er);
    GetWindowRect(spin, &sr);
    EXPECT_EQ(er.left, c.editLeft) << c.align;
    EXPECT_EQ(er.right - er.left, 68) << c.align;
    EXPECT_EQ(sr.left, c.spinLeft) << c.align;
    EXPECT_EQ(sr.right - sr.left, 12) << c.align;
    EXPECT_EQ(sr.top, er.top) << c.align;
    EXPECT_EQ(sr.bottom - sr.top, 22) << c.align;
    // Binding the same buddy again moves nothing.
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    RECT again{};
    GetWindowRect(edit, &again);
    EXPECT_TRUE(EqualRect(&again, &er)) << c.align;
    // Both windows go before the next case, so that its control cannot pick up an old edit as its
    // buddy.
    DestroyWindow(spin);
    DestroyWindow(edit);
  }
}

TEST_F(UpDownTest, ATypedValueOutsideTheRangeStaysUntilAnArrowBringsItBack) {
  MakePair();
  Range(15, 1000);
  SetPos(200);
  SetWindowTextW(edit, u"5000");
  EXPECT_EQ(Shown(), u"5000");
  BOOL error = FALSE;
  // The answer is cut to the range, and the flag tells the caller that the buddy shows something
  // else. UDM_GETPOS reports the same through its high word.
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1000);
  EXPECT_TRUE(error);
  EXPECT_NE(HIWORD(static_cast<std::uintptr_t>(SendMessageW(spin, UDM_GETPOS, 0, 0))), 0);
  // Asking for the position must not rewrite what the user typed.
  EXPECT_EQ(Shown(), u"5000");
  // The step starts from what the buddy shows.
  Tap(DownArrow());
  // The step is taken first and the limit applied after: 5000 - 1 = 4999, cut to 1000. Limiting
  // first would have given 999.
  EXPECT_EQ(Shown(), u"1000");
  SetWindowTextW(edit, u"20");
  Tap(DownArrow());
  // 20 - 1 = 19, although the position before this tap was 1000.
  EXPECT_EQ(Shown(), u"19");
  // Text that is no number: the step starts from the position.
  SetWindowTextW(edit, u"abc");
  Tap(UpArrow());
  // The position is still 19 from the last tap, so one step up gives 20, and the unreadable text
  // is replaced.
  EXPECT_EQ(Shown(), u"20");
  error = FALSE;
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 20);
  EXPECT_FALSE(error);
}

TEST_F(UpDownTest, TheParentMayScaleOrRefuseAStep) {
  MakePair();
  Range(0, 32765);
  SetPos(32750);
  // Each step ten times larger; refused when it would pass 32765.
  rec.handlers[top] = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
    if (nm->hdr.code != static_cast<UINT>(UDN_DELTAPOS)) return false;
    // The changed delta is what the control applies, and a result other than zero refuses the
    // step. From 32750, +10 gives 32760, which is allowed; another +10 would make 32770 and is
    // refused.
    nm->iDelta *= 10;
    *result = nm->iPos + nm->iDelta > 32765 ? 1 : 0;
    return true;
  };
  Tap(UpArrow());
  EXPECT_EQ(Shown(), u"32760");
  Tap(UpArrow());
  EXPECT_EQ(Shown(), u"32760");
  Tap(DownArrow());
  EXPECT_EQ(Shown(), u"32750");
  // The refused press in the middle leaves only an end request with the unchanged 32760, just as a
  // press at the end of a range does.
  EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 32760},
                                                          {SB_ENDSCROLL, 32760},
                                                          {SB_ENDSCROLL, 32760},
                                                          {SB_THUMBPOSITION, 32750},
                                                          {SB_ENDSCROLL, 32750}}));
}

TEST_F(UpDownTest, RangesWrapReverseAndShowThousands) {
  // A wrapping range goes from 3 up to 0 and from 0 down to 3, while a plain one stays at 3. With
  // lower 100 and upper 0 the up arrow moves toward 0, so 50 becomes 49. Thousands are set off by
  // a no-break space, also in negative numbers, unless the style turns that off.
  struct Case {
    DWORD extra;
    int lower;
    int upper;
    int start;
    bool up;
    const char16_t* shown;
  } cases[] = {
      {UDS_WRAP, 0, 3, 3, true, u"0"},      {UDS_WRAP, 0, 3, 0, false, u"3"},
      {0, 0, 3, 3, true, u"3"},             {0, 100, 0, 50, true, u"49"},  // reversed: up counts down
      {0, 0, 5000, 999, true, u"1\u00A0000"}, {UDS_NOTHOUSANDS, 0, 5000, 999, true, u"1000"},
      {0, -5000, 0, -999, false, u"-1\u00A0000"},
  };
  for (const Case& c : cases) {
    MakePair(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | c.extra);
    Range(c.lower, c.upper);
    SetPos(c.start);
    Tap(c.up ? UpArrow() : DownArrow());
    EXPECT_EQ(Shown(), c.shown) << c.extra << " " << c.lower << ".." << c.upper << " from " << c.start;
    DestroyWindow(spin);
    DestroyWindow(edit);
  }
  // The 16-bit forms and hexadecimal.
  MakePair();
  // The 16-bit form packs the upper bound in the low word and the lower in the high word, the
  // reverse of a track bar's range. UDM_GETRANGE gives the same packing back.
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(300, static_cast<WORD>(-20)));
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(300, static_cast<WORD>(-20))));
  SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(400, 0));
  // 400 is above the upper bound, so 300 is kept and shown.
  EXPECT_EQ(Shown(), u"300");
  // The result is the old base, and the buddy is rewritten at once: 300 = 256 + 32 + 12 = 0x12C.
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 16, 0), 10);
  EXPECT_EQ(Shown(), u"0x12C");
  // Only accepted bases change anything: 8 gives 0 and the display stays hexadecimal. The tap that
  // follows also has to read the 0x text back to step from 300 to 299.
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 8, 0), 0);
  Tap(DownArrow());
  EXPECT_EQ(Shown(), u"0x12B");
}

TEST_F(UpDownTest, BuddysArrowKeysStepUntilTheControlGoes) {
  MakePair();
  Range(0, 10);
  SetPos(5);
  SetFocus(edit);
  rec.Clear();
  const auto key = [](UINT vk) {
    wm::InjectKey(vk, true);
    wm::InjectKey(vk, false);
    FakeDisplay::Pump();
  };
  key(VK_UP);
  key(VK_UP);
  key(VK_DOWN);
  // 5 goes to 7 and back to 6, and each of the three keys gives two requests, the move and its
  // end.
  EXPECT_EQ(Shown(), u"6");
  EXPECT_EQ(Scrolls().size(), 6u);
  // The edit must ask for the arrow keys itself, or a dialog would use them to move between its
  // controls.
  EXPECT_NE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
  // Without the control the edit has its own keys back.
  DestroyWindow(spin);
  key(VK_UP);
  EXPECT_EQ(Shown(), u"6");
  // The caret goes to the end first, so the typed 7 lands after the 6. This also shows the edit
  // still handles its own input once the control is gone.
  key(VK_END);
  wm::InjectChar(u'7');
  FakeDisplay::Pump();
  EXPECT_EQ(Shown(), u"67");
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsAfterADelay) {
  MakePair();
  Range(0, 100);
  SetPos(10);
  Pen(WM_LBUTTONDOWN, UpArrow());
  // The first step comes with the press itself. The next is not there after 300 ms but is after
  // 450, and from then on 100 ms is enough for another.
  EXPECT_EQ(Shown(), u"11");
  display.now += 300;
  FakeDisplay::Pump();
  EXPECT_EQ(Shown(), u"11");
  display.now += 150;
  FakeDisplay::Pump();
  EXPECT_EQ(Shown(), u"12");
  display.now += 100;
  FakeDisplay::Pump();
  EXPECT_EQ(Shown(), u"13");
  // Off the arrow it pauses; let go it stops.
  Pen(WM_MOUSEMOVE, 200, 200);
  display.now += 100;
  FakeDisplay::Pump();
  EXPECT_EQ(Shown(), u"13");
  Pen(WM_LBUTTONUP, 200, 200);
  display.now += 1000;
  FakeDisplay::Pump();
  EXPECT_EQ(Shown(), u"13");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UpDownTest, CreateUpDownControlSetsBuddyRangeAndPosition) {
  edit = MakeControl(WC_EDITW, u"", 0, 10, 10, 80, 22, kEditId);
  // The last three arguments are upper, lower and position. The position 300 is above 255, so it
  // is cut to that. The buddy is handed over directly, without UDS_AUTOBUDDY.
  spin = CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 12, 22, top, kSpinId,
                             nullptr, edit, 255, 1, 300);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(255, 1)));
  EXPECT_EQ(Shown(), u"255");
  RECT sr{};
  GetWindowRect(spin, &sr);
  // The edit's right edge is at 90, and 90 - 12 = 78.
  EXPECT_EQ(sr.left, 78);
}

TEST_F(UpDownTest, PressedArrowIsDrawnDown) {
  MakePair();
  Range(0, 10);
  RECT sr{};
  GetWindowRect(spin, &sr);
  // The up arrow's face inside its edges, beside the triangle; the down
  // arrow's likewise.
  const auto face = [&](int dy) {
    // Changes reach the surface only when painted, so pending paints are run before each reading.
    FakeDisplay::Pump();
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    // Window rectangles are in screen coordinates and the surface is the parent's own; taking 26
    // off the top turns one into the other.
    return wmtest::PixelAt(s, sr.left + 2, sr.top - 26 + dy);
  };
  // 22 - 3 = 19, the third row from the bottom, as row 2 is the third from the top.
  const int down = sr.bottom - sr.top - 3;
  EXPECT_EQ(face(2), face(down));
  Pen(WM_LBUTTONDOWN, UpArrow());
  EXPECT_EQ(face(2), 0x808080u);
  // Only the arrow under the pen is drawn pressed; the release brings both faces back to the same
  // colour.
  EXPECT_NE(face(down), 0x808080u);
  Pen(WM_LBUTTONUP, UpArrow());
  EXPECT_EQ(face(2), face(down));
}

}  // namespace
