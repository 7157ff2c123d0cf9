// Tab controls: tabs and the selection as tabs come and go, the row at the
// top or the bottom with its display area, and selecting by taps and keys
// with the parent's say in it.
#include "platform/wm/ctl_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace {

constexpr int kId = 1200;

class TabTest : public wmtest::ControlTest {
 protected:
  HWND Make(DWORD style, int x = 10, int y = 10, int w = 200, int h = 150) {
    HWND t = MakeControl(WC_TABCONTROLW, u"", style, x, y, w, h, kId);
    // The parent hears every notification and answers SELCHANGING with
    // refuse.
    rec.handlers[top] = [this](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
      if (msg != WM_NOTIFY) return false;
      const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
      heard.push_back({nm->code, nm->hwndFrom, nm->idFrom, TabCount(nm->hwndFrom) > 0 ? Sel(nm->hwndFrom) : -2});
      *result = nm->code == TCN_SELCHANGING && refuse ? TRUE : FALSE;
      return true;
    };
    return t;
  }
  static int Insert(HWND t, int at, const char16_t* text, LPARAM data = 0) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = data;
    return static_cast<int>(SendMessageW(t, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
  }
  static int Sel(HWND t) { return static_cast<int>(SendMessageW(t, TCM_GETCURSEL, 0, 0)); }
  static int TabCount(HWND t) { return static_cast<int>(SendMessageW(t, TCM_GETITEMCOUNT, 0, 0)); }
  static std::u16string Text(HWND t, int index, int room = 64) {
    WCHAR buf[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = room;
    if (!SendMessageW(t, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return u"<none>";
    return buf;
  }
  static LPARAM Data(HWND t, int index) {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    SendMessageW(t, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.lParam;
  }
  static RECT ItemRect(HWND t, int index) {
    RECT r{};
    EXPECT_TRUE(SendMessageW(t, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // A point of the control's client area on the screen.
  static POINT OnScreen(HWND t, POINT p) {
    ClientToScreen(t, &p);
    return p;
  }
  void Tap(HWND t, POINT client) {
    const POINT p = OnScreen(t, client);
    Pen(WM_LBUTTONDOWN, p);
    Pen(WM_LBUTTONUP, p);
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const Heard& h : heard) out.push_back(h.code);
    return out;
  }

  struct Heard {
    UINT code;
    HWND from;
    UINT_PTR id;
    int selection;  // at the time of the notification
  };
  std::vector<Heard> heard;
  bool refuse = false;
};

TEST_F(TabTest, SelectionFollowsItsTabAsTabsComeAndGo) {
  HWND t = Make(0);
  EXPECT_EQ(Sel(t), -1);
  // The first tab of an empty control is selected; a place beyond the end
  // appends.
  EXPECT_EQ(Insert(t, 0, u"Основные", 145), 0);
  EXPECT_EQ(Sel(t), 0);
  EXPECT_EQ(Insert(t, 9, u"Цвет и надпись", 142), 1);
  // A tab put before the selected one moves the selection with its tab.
  EXPECT_EQ(Insert(t, 0, u"Первая", 7), 0);
  EXPECT_EQ(Sel(t), 1);
  EXPECT_EQ(Text(t, 1), u"Основные");
  EXPECT_EQ(Data(t, 2), 142);
  EXPECT_EQ(TabCount(t), 3);
  // Deleting a tab before it moves it back; deleting it leaves none.
  EXPECT_TRUE(SendMessageW(t, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(Sel(t), 0);
  EXPECT_EQ(Text(t, 0), u"Основные");
  EXPECT_TRUE(SendMessageW(t, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(Sel(t), -1);
  EXPECT_EQ(Text(t, 0), u"Цвет и надпись");
  // Tabs that do not exist.
  EXPECT_FALSE(SendMessageW(t, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(SendMessageW(t, TCM_SETCURSEL, 1, 0), -1);
  EXPECT_EQ(Text(t, 1), u"<none>");
  RECT r{};
  EXPECT_FALSE(SendMessageW(t, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(Insert(t, -1, u"x"), -1);
  EXPECT_EQ(SendMessageW(t, TCM_INSERTITEMW, 0, 0), -1);
  // TCM_SETCURSEL answers the previous selection and tells nobody.
  EXPECT_EQ(SendMessageW(t, TCM_SETCURSEL, 0, 0), -1);
  EXPECT_EQ(Sel(t), 0);
  EXPECT_TRUE(SendMessageW(t, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(TabCount(t), 0);
  EXPECT_EQ(Sel(t), -1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(TabTest, ItemTextsAreCutToTheBufferAndChangedBySetItem) {
  HWND t = Make(0);
  Insert(t, 0, u"Основные", 5);
  EXPECT_EQ(Text(t, 0, 4), u"Осн");
  EXPECT_EQ(Text(t, 0, 1), u"");
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(u"Цвет");
  EXPECT_TRUE(SendMessageW(t, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(Text(t, 0), u"Цвет");
  EXPECT_EQ(Data(t, 0), 5);  // only the members of the mask change
  item.mask = TCIF_PARAM;
  item.lParam = 77;
  EXPECT_TRUE(SendMessageW(t, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(Data(t, 0), 77);
  EXPECT_EQ(Text(t, 0), u"Цвет");
  EXPECT_FALSE(SendMessageW(t, TCM_SETITEMW, 3, reinterpret_cast<LPARAM>(&item)));
}

// The row lies along the top or the bottom; the display area is the rest
// inside the frame; TCM_ADJUSTRECT goes both ways; taps find the tabs.
TEST_F(TabTest, RowAndDisplayAreaAtTheTopOrTheBottom) {
  struct Case {
    const char* name;
    DWORD style;
  } cases[] = {{"top", 0}, {"bottom", TCS_BOTTOM}};
  for (const Case& c : cases) {
    HWND t = Make(c.style, 10, 10, 200, 150);
    Insert(t, 0, u"Цвет и надпись");
    Insert(t, 1, u"Основные");
    RECT client{};
    GetClientRect(t, &client);
    RECT area = client;
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    EXPECT_LT(area.right - area.left, 200) << c.name;
    EXPECT_GT(area.right - area.left, 180) << c.name;
    for (int i = 0; i < 2; ++i) {
      const RECT r = ItemRect(t, i);
      EXPECT_GT(r.right, r.left) << c.name;
      // The tabs are on their side of the display area.
      if (c.style & TCS_BOTTOM) {
        EXPECT_GE(r.top, area.bottom) << c.name;
        EXPECT_LE(r.bottom, client.bottom) << c.name;
      } else {
        EXPECT_LE(r.bottom, area.top) << c.name;
        EXPECT_GE(r.top, client.top) << c.name;
      }
      TCHITTESTINFO hit{Centre(r), 0};
      EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), i) << c.name;
      EXPECT_EQ(hit.flags, TCHT_ONITEM) << c.name;
    }
    EXPECT_LE(ItemRect(t, 0).right, ItemRect(t, 1).left) << c.name;
    TCHITTESTINFO miss{Centre(area), 0};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&miss)), -1) << c.name;
    EXPECT_EQ(miss.flags, TCHT_NOWHERE) << c.name;
    // And back to the window rectangle, in any coordinates.
    RECT back = area;
    OffsetRect(&back, 30, 40);
    SendMessageW(t, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back.left, client.left + 30) << c.name;
    EXPECT_EQ(back.top, client.top + 40) << c.name;
    EXPECT_EQ(back.right, client.right + 30) << c.name;
    EXPECT_EQ(back.bottom, client.bottom + 40) << c.name;

    // On the screen: the selected tab has the face of the display area,
    // the other the bar colour, and each shows its text.
    UpdateWindow(t);
    gdi::Surface s{};
    ASSERT_TRUE(wm::GetWindowSurface(top, &s));
    auto pixel = [&](POINT p) {
      const POINT at = OnScreen(t, p);
      return wmtest::PixelAt(s, at.x, at.y - 26);
    };
    const COLORREF face = GetSysColor(COLOR_STATIC);
    const std::uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const RECT r0 = ItemRect(t, 0);
    const RECT r1 = ItemRect(t, 1);
    EXPECT_EQ(pixel(POINT{r0.left + 3, r0.top + 2}), faceRgb) << c.name;
    EXPECT_EQ(pixel(POINT{r1.left + 3, r1.top + 2}), 0xD4D0C8u) << c.name;
    EXPECT_EQ(pixel(Centre(area)), faceRgb) << c.name;
    for (const RECT& r : {r0, r1}) {
      int dark = 0;
      for (int y = r.top + 2; y < r.bottom - 2; ++y) {
        for (int x = r.left + 2; x < r.right - 2; ++x) {
          const std::uint32_t p = pixel(POINT{x, y});
          dark += ((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90 ? 1 : 0;
        }
      }
      EXPECT_GT(dark, 10) << c.name;
    }
    DestroyWindow(t);
  }
}

TEST_F(TabTest, TabsTooWideForTheRowAreNarrowedToFit) {
  HWND t = Make(0, 0, 0, 120, 80);
  for (int i = 0; i < 4; ++i) Insert(t, i, u"Очень длинное название");
  RECT client{};
  GetClientRect(t, &client);
  int previous = client.left;
  for (int i = 0; i < 4; ++i) {
    const RECT r = ItemRect(t, i);
    EXPECT_GE(r.left, previous) << i;
    EXPECT_GT(r.right, r.left) << i;
    previous = r.right;
  }
  EXPECT_LE(previous, client.right);
}

TEST_F(TabTest, TapsAndArrowsSelectWithTheParentsConsent) {
  HWND t = Make(WS_TABSTOP);
  Insert(t, 0, u"Один");
  Insert(t, 1, u"Два");
  Insert(t, 2, u"Три");
  // A tap on another tab: asked while the old one is selected, told when
  // the new one is.
  Tap(t, Centre(ItemRect(t, 2)));
  EXPECT_EQ(Sel(t), 2);
  ASSERT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(heard[0].selection, 0);
  EXPECT_EQ(heard[1].selection, 2);
  EXPECT_EQ(heard[0].from, t);
  EXPECT_EQ(heard[0].id, static_cast<UINT_PTR>(kId));
  EXPECT_EQ(GetFocus(), t);
  // The selected tab again, or beside the tabs: nothing.
  heard.clear();
  Tap(t, Centre(ItemRect(t, 2)));
  Tap(t, POINT{190, 100});
  EXPECT_TRUE(heard.empty());
  // Arrows move by one, not past the ends.
  wm::InjectKey(VK_LEFT, true);
  wm::InjectKey(VK_LEFT, false);
  wmtest::FakeDisplay::Pump();
  EXPECT_EQ(Sel(t), 1);
  heard.clear();
  SendMessageW(t, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageW(t, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Sel(t), 0);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  // A refusing parent keeps the selection and is not told of a change.
  refuse = true;
  heard.clear();
  Tap(t, Centre(ItemRect(t, 1)));
  SendMessageW(t, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Sel(t), 0);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING}));
  EXPECT_EQ(SendMessageW(t, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS));
}

}  // namespace
