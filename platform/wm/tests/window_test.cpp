// Windows and classes: creation and destruction, relations, geometry, text,
// long values.
#include <gtest/gtest.h>

#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Recorder;

namespace {

// The members' order matters: rec is destroyed first and unhooks itself, so the messages sent
// while display shuts the windows down no longer reach its log.
class WindowTest : public ::testing::Test {
 protected:
  FakeDisplay display;
  Recorder rec;
};

// Refuses creation at WM_CREATE only. WM_NCCREATE still goes to the default procedure, so the
// window gets far enough to need a full destruction.
LRESULT CALLBACK FailCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return -1;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, ClassRegistrationRefusesDuplicatesAndUnregistersOnlyUnusedClasses) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"brel24_06_1999";
  ATOM atom = RegisterClassW(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // Class names ignore case, and the atom names the class too.
  wc.lpszClassName = u"BREL24_06_1999";
  EXPECT_EQ(RegisterClassW(&wc), 0);
  HWND h = CreateWindowExW(0, MAKEINTATOM(atom), u"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  WCHAR name[64];
  // The result counts characters without the terminator, and the name comes back in the case it
  // was registered with.
  EXPECT_EQ(GetClassNameW(h, name, 64), 14);
  EXPECT_EQ(std::u16string(name), u"brel24_06_1999");
  // Refused while h still counts as a window of the class; the same call succeeds once h is
  // destroyed.
  EXPECT_FALSE(UnregisterClassW(u"brel24_06_1999", nullptr));
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassW(u"brel24_06_1999", nullptr));
  EXPECT_EQ(CreateWindowExW(0, u"brel24_06_1999", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
  HWND h = rec.Top(0, 26, 240, 268);
  ASSERT_NE(h, nullptr);
  // The log also holds other messages, so only the listed ones are compared, in the order they
  // came.
  std::vector<UINT> seq = rec.Sequence(h, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE,
                                           WM_SETFOCUS});
  std::vector<UINT> want = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS};
  EXPECT_EQ(seq, want);
  auto sizes = rec.Of(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  // A plain popup has no frame, so its client size equals the window size given to Top.
  EXPECT_EQ(LOWORD(sizes[0].lParam), 240);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 268);
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(WindowTest, CreateFailingInWmCreateGivesNullAndLeavesNoWindow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = FailCreate;
  wc.lpszClassName = u"Failing";
  RegisterClassW(&wc);
  HWND h = CreateWindowExW(0, u"Failing", u"", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(h, nullptr);
  // The half-made window must also be out of the top-level list by the time creation returns.
  for (HWND t : wm::GetTopLevelWindows()) EXPECT_NE(wm::GetClassName(t), u"Failing");
  // A child of a window that does not exist is refused.
  EXPECT_EQ(rec.Child(reinterpret_cast<HWND>(0x12340), 1, 0, 0, 1, 1), nullptr);
}

TEST_F(WindowTest, DestroyGoesParentFirstForDestroyAndChildrenFirstForNcDestroy) {
  HWND top = rec.Top(0, 0, 100, 100);
  HWND child = rec.Child(top, 1, 0, 0, 50, 50);
  HWND grandChild = rec.Child(child, 2, 0, 0, 10, 10);
  // Owned by top, not a child of it: it sits in the top-level list and is destroyed through its
  // own DestroyWindow.
  HWND owned = rec.Top(10, 10, 20, 20, WS_POPUP | WS_VISIBLE, top);
  rec.Clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& m : rec.log) {
    if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY) order.push_back({m.hwnd, m.msg});
  }
  // The owned window goes completely before top hears anything. Then WM_DESTROY runs down the tree
  // from top to grandChild, and WM_NCDESTROY runs back up from grandChild to top.
  std::vector<std::pair<HWND, UINT>> want = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},           {child, WM_DESTROY},
      {grandChild, WM_DESTROY}, {grandChild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, want);
  for (HWND h : {top, child, grandChild, owned}) EXPECT_FALSE(IsWindow(h));
  // The handle went stale with the first call, so a second one fails instead of touching a later
  // window in the same slot.
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, ClientAreaFollowsTheNonClientStyles) {
  // One style combination and the client area it must leave. GetClientRect reports a zero origin,
  // so the size is checked through it and the offset through ClientToScreen.
  struct Case {
    DWORD style;
    DWORD exStyle;
    RECT client;  // in window coordinates of a 100 x 80 window
  };
  const int sb = GetSystemMetrics(SM_CXVSCROLL);
  const int cap = GetSystemMetrics(SM_CYCAPTION);
  // A border takes 1 pixel from each side and the client edge 1 more. The caption comes off the
  // top, the vertical bar off the right and the horizontal bar off the bottom.
  const Case cases[] = {
      {WS_POPUP, 0, {0, 0, 100, 80}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 99, 79}},
      {WS_POPUP | WS_CAPTION, 0, {1, 1 + cap, 99, 79}},
      {WS_POPUP | WS_VSCROLL, 0, {0, 0, 100 - sb, 80}},
      {WS_POPUP | WS_HSCROLL | WS_VSCROLL, 0, {0, 0, 100 - sb, 80 - sb}},
      {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {2, 2, 98, 78}},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindowExW(c.exStyle, u"Recorder", u"", c.style, 20, 30, 100, 80, nullptr, nullptr, nullptr,
                             nullptr);
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    EXPECT_EQ(wr.left, 20);
    EXPECT_EQ(wr.bottom, 110);
    EXPECT_EQ(cr.right, c.client.right - c.client.left) << std::hex << c.style;
    EXPECT_EQ(cr.bottom, c.client.bottom - c.client.top) << std::hex << c.style;
    POINT p{0, 0};
    // Client point (0, 0) lands at the window position plus the left and top insets, for example
    // (21, 31) with a plain border.
    ClientToScreen(h, &p);
    EXPECT_EQ(p.x, 20 + c.client.left);
    EXPECT_EQ(p.y, 30 + c.client.top);
    DestroyWindow(h);
  }
}

TEST_F(WindowTest, ScrollBarStyleChangesMoveTheClientAreaAndFrameChangeSendsWmSize) {
  HWND top = rec.Top(0, 0, 240, 300);
  HWND view = rec.Child(top, 59648, 0, 0, 240, 200);
  rec.Clear();
  // Changing the style alone only marks the frame for repainting; no WM_SIZE comes from this call.
  SetWindowLongPtrW(view, GWL_STYLE, GetWindowLongPtrW(view, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
  // Neither moves nor resizes, yet the bars have shrunk the client area since the last WM_SIZE, so
  // exactly one is sent.
  SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  auto sizes = rec.Of(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LOWORD(sizes[0].lParam), 240 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(HIWORD(sizes[0].lParam), 200 - GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(rec.Of(WM_STYLECHANGED).size(), 1u);
  // The visibility bit is not the style's to change.
  SetWindowLongPtrW(view, GWL_STYLE, WS_CHILD);
  // The style written above lacks WS_VISIBLE, but the window keeps the bit it had.
  EXPECT_TRUE(IsWindowVisible(view));
}

TEST_F(WindowTest, NestedChildrenMapToScreenThroughTheirParents) {
  HWND top = CreateWindowExW(0, u"Recorder", u"", WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 20, 200, 200, nullptr,
                             nullptr, nullptr, nullptr);
  HWND child = rec.Child(top, 1, 5, 6, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND inner = rec.Child(child, 2, 7, 8, 30, 30);
  POINT p{1, 2};
  ClientToScreen(inner, &p);
  // Each level adds its offset and then its own border. The client origin of inner is x =
  // 10+1+5+1+7 = 24 and y = 20+1+6+1+8 = 36, so point (1, 2) maps to (25, 38).
  EXPECT_EQ(p.x, 10 + 1 + 5 + 1 + 7 + 1);
  EXPECT_EQ(p.y, 20 + 1 + 6 + 1 + 8 + 2);
  ScreenToClient(inner, &p);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  POINT pts[1] = {{0, 0}};
  MapWindowPoints(inner, top, pts, 1);
  // The offsets of top cancel out when mapping into its client area, which leaves (13, 15).
  EXPECT_EQ(pts[0].x, 5 + 1 + 7);
  EXPECT_EQ(pts[0].y, 6 + 1 + 8);
  RECT r;
  GetWindowRect(inner, &r);
  EXPECT_EQ(r.left, 10 + 1 + 5 + 1 + 7);
  EXPECT_EQ(WindowFromPoint(POINT{r.left + 2, r.top + 2}), inner);
  // Two pixels left of inner is still inside the client area of child, so the search stops one
  // level higher.
  EXPECT_EQ(WindowFromPoint(POINT{r.left - 2, r.top}), child);
  EXPECT_EQ(WindowFromPoint(POINT{300, 300}), nullptr);
}

TEST_F(WindowTest, RelationsDialogItemsAndZOrder) {
  HWND top = rec.Top(0, 0, 100, 100);
  HWND a = rec.Child(top, 1150, 0, 0, 10, 10);
  HWND b = rec.Child(top, 1214, 0, 0, 10, 10);
  EXPECT_EQ(GetDlgItem(top, 1214), b);
  EXPECT_EQ(GetDlgItem(top, 7), nullptr);
  EXPECT_EQ(GetDlgCtrlID(a), 1150);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_TRUE(IsChild(top, b));
  // Siblings are not related through IsChild, which follows parents only.
  EXPECT_FALSE(IsChild(a, b));
  // Children keep their creation order from the top.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_TRUE(SetDlgItemTextW(top, 1150, u"Версия v 1.0"));
  WCHAR buf[32];
  // The text has 12 characters; the count leaves out the terminator.
  EXPECT_EQ(GetDlgItemTextW(top, 1150, buf, 32), 12u);
  EXPECT_EQ(std::u16string(buf), u"Версия v 1.0");
  // An owned window's parent is its owner.
  HWND owned = rec.Top(0, 0, 10, 10, WS_POPUP, a);
  // The owner passed was the child a. Creation replaces it with the top-level window that holds
  // it, so owners are top-level windows.
  EXPECT_EQ(GetParent(owned), top);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
}

TEST_F(WindowTest, TextIsCutToTheBufferAndTitleChangesReachTheDisplay) {
  HWND top = rec.Top(0, 0, 10, 10);
  SetWindowTextW(top, u"Fellwayrover - Тест 1");
  WCHAR small[6];
  // A buffer of 6 holds 5 characters and the terminator.
  EXPECT_EQ(GetWindowTextW(top, small, 6), 5);
  EXPECT_EQ(std::u16string(small), u"Fellw");
  EXPECT_EQ(GetWindowTextLengthW(top), 21);
  ASSERT_FALSE(display.titles.empty());
  EXPECT_EQ(display.titles.back(), u"Fellwayrover - Тест 1");
  // Null text is treated as an empty string.
  SetWindowTextW(top, nullptr);
  EXPECT_EQ(GetWindowTextLengthW(top), 0);
  // A null buffer gives 0, whatever max says.
  EXPECT_EQ(GetWindowTextW(top, nullptr, 5), 0);
}

TEST_F(WindowTest, LongValuesPropertiesAndExtraBytes) {
  HWND top = rec.Top(0, 0, 10, 10);
  EXPECT_EQ(SetWindowLongPtrW(top, GWL_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(top, GWL_USERDATA), 1234);
  // Offset 8 is the second 8-byte value of the 16 extra bytes. They start as zero, so the old
  // value returned is 0, and the value at offset 0 stays untouched.
  EXPECT_EQ(SetWindowLongPtrW(top, 8, -77), 0);
  EXPECT_EQ(GetWindowLongPtrW(top, 8), -77);
  EXPECT_EQ(GetWindowLongPtrW(top, 0), 0);
  // Past the class's 16 extra bytes.
  EXPECT_EQ(SetWindowLongPtrW(top, 16, 5), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  HANDLE v = reinterpret_cast<HANDLE>(0x55);
  EXPECT_TRUE(SetPropW(top, u"ScrollState", v));
  EXPECT_EQ(GetPropW(top, u"ScrollState"), v);
  // Removing hands the stored value back; afterwards the name is unknown.
  EXPECT_EQ(RemovePropW(top, u"ScrollState"), v);
  EXPECT_EQ(GetPropW(top, u"ScrollState"), nullptr);
  // Subclassing through the procedure slot.
  WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWL_WNDPROC));
  EXPECT_NE(old, nullptr);
}

TEST_F(WindowTest, ShowHideAndMinimiseMoveTheActivation) {
  HWND a = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"a");
  HWND b = rec.Top(0, 26, 100, 100, WS_POPUP | WS_VISIBLE, nullptr, u"b");
  // Showing a window activates it, so the one created last holds the activation.
  EXPECT_EQ(GetActiveWindow(), b);
  // The result tells whether the window was visible before the call, not whether the call worked;
  // that is why showing b again below gives FALSE.
  EXPECT_TRUE(ShowWindow(b, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(b));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_FALSE(ShowWindow(b, SW_SHOW));
  EXPECT_EQ(GetActiveWindow(), b);
  ShowWindow(b, SW_MINIMIZE);
  // A minimised window keeps its style bit but counts as not visible.
  EXPECT_TRUE(IsIconic(b));
  EXPECT_FALSE(IsWindowVisible(b));
  EXPECT_EQ(GetActiveWindow(), a);
  // Raising brings it back.
  SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(b) | 1));
  // The handle passed had bit 0 set. That bit is a flag, so it still names b.
  EXPECT_FALSE(IsIconic(b));
  EXPECT_EQ(GetForegroundWindow(), b);
  ASSERT_FALSE(display.raised.empty());
  EXPECT_EQ(display.raised.back(), b);
}

TEST_F(WindowTest, TopmostWindowsStayAboveOthers) {
  HWND bar = wm::CreateTaskBar();
  HWND a = rec.Top(0, 0, 10, 10);
  HWND b = rec.Top(0, 0, 10, 10);
  auto tops = wm::GetTopLevelWindows();
  ASSERT_GE(tops.size(), 3u);
  EXPECT_EQ(tops[0], bar);
  // A new window goes to the top of its own group, so b is above a but below the topmost bar.
  EXPECT_EQ(tops[1], b);
  // HWND_TOP lifts a over b only; it can't pass the topmost group.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  tops = wm::GetTopLevelWindows();
  EXPECT_EQ(tops[0], bar);
  EXPECT_EQ(tops[1], a);
  EXPECT_EQ(FindWindowW(u"HHTaskBar", u""), bar);
  // Both windows have this class and title. The search runs from the top down, so the raised one
  // is found.
  EXPECT_EQ(FindWindowW(u"Recorder", u"top"), a);
}

TEST_F(WindowTest, OwnedWindowsStayAboveTheirOwner) {
  HWND frame = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"frame");
  // Visible from the start, but WS_EX_NOACTIVATE makes creation show it without activating it.
  HWND hint = CreateWindowExW(WS_EX_NOACTIVATE, u"Recorder", u"hint", WS_POPUP | WS_VISIBLE, 10, 50, 80, 20, frame,
                              nullptr, nullptr, nullptr);
  HWND other = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"other");
  EXPECT_EQ(GetActiveWindow(), other);
  // Activating frame raises it above other and carries the owned hint along on top of it.
  SetActiveWindow(frame);
  auto tops = wm::GetTopLevelWindows();
  ASSERT_GE(tops.size(), 3u);
  EXPECT_EQ(tops[0], hint);
  EXPECT_EQ(tops[1], frame);
  EXPECT_EQ(tops[2], other);
  // The hint does not take the activation when it is shown or tapped.
  ShowWindow(hint, SW_HIDE);
  ShowWindow(hint, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), frame);
  // The point (20, 55) lies inside hint, which covers 10 to 90 across and 50 to 70 down.
  wm::InjectPointer(WM_LBUTTONDOWN, 20, 55);
  wm::InjectPointer(WM_LBUTTONUP, 20, 55);
  FakeDisplay::Pump();
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(rec.Of(WM_LBUTTONDOWN).back().hwnd, hint);
}

TEST_F(WindowTest, MoveWindowSendsSizeAndMoveOnlyWhenTheyChange) {
  HWND top = rec.Top(0, 0, 100, 100);
  rec.Clear();
  MoveWindow(top, 0, 0, 100, 100, TRUE);
  // The same rectangle is neither a move nor a resize, so no WM_SIZE is sent.
  EXPECT_TRUE(rec.Of(WM_SIZE).empty());
  MoveWindow(top, 0, 26, 240, 242, TRUE);
  ASSERT_EQ(rec.Of(WM_SIZE).size(), 1u);
  EXPECT_EQ(rec.Of(WM_MOVE).size(), 1u);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.top, 26);
  EXPECT_EQ(r.bottom, 268);
  gdi::Surface s;
  // The drawing surface must follow the new window size, 240 x 242.
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  EXPECT_EQ(s.width, 240);
  EXPECT_EQ(s.height, 242);
}

TEST(WindowRects, RectangleHelpers) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out{};
  // The overlap of the two squares is (5, 5) to (10, 10).
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.right, 10);
  RECT far{30, 30, 40, 40};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  // Without an overlap the result is still written, as an empty rectangle.
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &far));
  EXPECT_EQ(out.right, 40);
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  // The right and bottom edges lie outside: x = 10 is the first column past a rectangle that ends
  // at 10.
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
  OffsetRect(&a, 3, 4);
  InflateRect(&a, 1, 1);
  // Offsetting gives (3, 4, 13, 14); inflating by 1 then moves each edge outwards.
  RECT want{2, 3, 14, 15};
  EXPECT_TRUE(EqualRect(&a, &want));
}

}  // namespace
