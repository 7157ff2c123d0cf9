// Edit controls: typing within the styles' and the limit's bounds, the
// selection by keys, pen and messages, multi-line lines and scrolling, the
// clipboard, undo, notifications and what is painted.
#include "platform/wm/ctl_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

// Tests the edit control through the messages and input a program and its user would send it. The
// fixture makes edits as children of a recorded top window; tests focus one, inject characters,
// keys or pen events, and pump so that they are handled. Results come from the text, the
// selection, the notifications the parent received and, for painting, the pixels of the top
// window's surface. Typed input goes to the focused edit, so SetFocus comes before Type and Key,
// whereas edit messages are sent straight to the window.
constexpr int kId = 1143;

class EditTest : public wmtest::ControlTest {
 protected:
  // The recorder is cleared once the control exists, so a test sees only what happens afterwards.
  // Making a second edit therefore also drops what was recorded for the first. The edits share
  // kId, so Notes cannot tell them apart.
  HWND Make(DWORD style, const char16_t* text = u"", int w = 200, int h = 22, int x = 10, int y = 10) {
    HWND e = MakeControl(WC_EDITW, text, style, x, y, w, h, kId);
    rec.Clear();
    return e;
  }

  static std::u16string Text(HWND e) { return ctl::WindowText(e); }

  // The positions are fetched through pointers, in full width, and not from the packed return
  // value, which has 16 bits for each. They come in ascending order, so a selection extended
  // leftwards from 13 to 12 reads as {12, 13} and does not tell which end has the caret.
  static std::pair<int, int> Sel(HWND e) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {static_cast<int>(from), static_cast<int>(to)};
  }

  // Characters are injected as such, without key presses, and all of them are queued before the
  // one pump.
  static void Type(const std::u16string& s) {
    for (char16_t c : s) wm::InjectChar(c);
    FakeDisplay::Pump();
  }

  // The key pressed with the modifiers held (the key state is read as the
  // key is handled, so the modifiers stay down until then).
  static void Key(UINT vk, bool shift = false, bool ctrl = false) {
    if (shift) wm::InjectKey(VK_SHIFT, true);
    if (ctrl) wm::InjectKey(VK_CONTROL, true);
    wm::InjectKey(vk, true);
    wm::InjectKey(vk, false);
    FakeDisplay::Pump();
    if (ctrl) wm::InjectKey(VK_CONTROL, false);
    if (shift) wm::InjectKey(VK_SHIFT, false);
    FakeDisplay::Pump();
  }

  // The notifications the parent got from the edit, in order.
  std::vector<int> Notes() const {
    std::vector<int> codes;
    for (const Msg& m : rec.Of(WM_COMMAND)) {
      if (m.hwnd == top && LOWORD(m.wParam) == kId) codes.push_back(HIWORD(m.wParam));
    }
    return codes;
  }
  int Count(int code) const {
    int n = 0;
    for (int c : Notes()) n += c == code ? 1 : 0;
    return n;
  }

  // The screen point of a position's cell, at its left edge and mid-height.
  static POINT ScreenAt(HWND e, int pos, int dx = 0) {
    const LRESULT r = SendMessageW(e, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
    POINT p{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(r))) + dx,
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(r))) + 4};
    ClientToScreen(e, &p);
    return p;
  }
};

TEST_F(EditTest, NumberEditTakesOnlyDigitsAndSaysSoOnlyForThem) {
  HWND e = Make(ES_NUMBER | ES_AUTOHSCROLL);
  SetFocus(e);
  rec.Clear();
  // Eight characters are typed and four are digits, so four changes are reported; a refused
  // character sends neither EN_UPDATE nor EN_CHANGE.
  Type(u"1a2-3 ,4");
  EXPECT_EQ(Text(e), u"1234");
  EXPECT_EQ(Count(EN_CHANGE), 4);
  EXPECT_EQ(Count(EN_UPDATE), 4);
  // The program may still put anything there.
  SendMessageW(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"x"));
  EXPECT_EQ(Text(e), u"1234x");
}

TEST_F(EditTest, ReplacingTheSelectionPutsTheCaretAfterTheNewText) {
  HWND e = Make(ES_AUTOHSCROLL, u"Hello world");
  struct Case {
    int anchor;
    int caret;
    const char16_t* with;
    const char16_t* text;
    std::pair<int, int> sel;
  } cases[] = {
      {6, 11, u"there", u"Hello there", {11, 11}},
      {11, 6, u"there", u"Hello there", {11, 11}},  // the caret before the anchor
      {0, -1, u"", u"", {0, 0}},                    // -1: to the end
      {3, 3, u"p!", u"Help!lo world", {5, 5}},      // an insertion
      {40, 50, u".", u"Hello world.", {12, 12}},    // past the end: at the end
  };
  for (const Case& c : cases) {
    // The text is reset for each case and the recorder cleared only afterwards, because setting
    // the text of a one-line edit sends the same two notifications that are checked below.
    SetWindowTextW(e, u"Hello world");
    SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(c.anchor), c.caret);
    rec.Clear();
    SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.with));
    EXPECT_EQ(Text(e), c.text) << c.anchor << "," << c.caret;
    // The caret ends at the start of the replaced range plus the length of the new text: 6 + 5 =
    // 11 in the first case and 3 + 2 = 5 for the insertion. In the last case 40 and 50 are both
    // cut to 11, and the full stop moves the caret to 12.
    EXPECT_EQ(Sel(e), c.sel) << c.anchor << "," << c.caret;
    EXPECT_EQ(Notes(), (std::vector<int>{EN_UPDATE, EN_CHANGE})) << c.anchor << "," << c.caret;
    EXPECT_EQ(SendMessageW(e, EM_GETMODIFY, 0, 0), TRUE);
  }
  // WM_SETTEXT starts over: caret at the start, not modified.
  SetWindowTextW(e, u"abc");
  EXPECT_EQ(Sel(e), std::make_pair(0, 0));
  EXPECT_EQ(SendMessageW(e, EM_GETMODIFY, 0, 0), FALSE);
  // With null pointers the selection is still given in the return value, the start in the low word
  // and the end in the high one.
  EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 0)));
}

TEST_F(EditTest, KeysMoveAndExtendTheSelectionAndEditAroundIt) {
  HWND e = Make(ES_AUTOHSCROLL, u"one two three");
  SetFocus(e);
  // The steps form a chain, each starting from the selection the previous one left. The words
  // start at 0, 4 and 8. A plain arrow with a selection only collapses it to that side, so Left
  // takes {8, 13} to 8 and Right takes {0, 8} to 8. Up in a one-line edit acts as Left, from 13 to
  // 12.
  struct Step {
    UINT vk;
    bool shift;
    bool ctrl;
    std::pair<int, int> sel;
  } steps[] = {
      {VK_END, false, false, {13, 13}},  {VK_LEFT, true, false, {12, 13}}, {VK_LEFT, true, true, {8, 13}},
      {VK_LEFT, false, false, {8, 8}},   {VK_HOME, true, false, {0, 8}},   {VK_RIGHT, false, false, {8, 8}},
      {VK_RIGHT, false, true, {13, 13}}, {VK_UP, false, false, {12, 12}},  {VK_HOME, false, false, {0, 0}},
  };
  for (const Step& s : steps) {
    Key(s.vk, s.shift, s.ctrl);
    EXPECT_EQ(Sel(e), s.sel) << s.vk << " shift " << s.shift << " ctrl " << s.ctrl;
  }
  // Shift+End, then a typed character replaces the selection.
  Key(VK_RIGHT, true);
  // From the caret at 0, three steps with Shift held select "one", which the typed character then
  // replaces.
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, true);
  Type(u"1");
  EXPECT_EQ(Text(e), u"1 two three");
  Key(VK_BACK);
  // Backspace has removed the "1" before the caret, and Delete now takes the blank after it.
  Key(VK_DELETE);
  EXPECT_EQ(Text(e), u"two three");
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(Text(e), u"two thre");
}

TEST_F(EditTest, TextLimitCutsWhatGoesPastItAndSaysSo) {
  HWND e = Make(ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessageW(e, EM_LIMITTEXT, 5, 0);
  SetFocus(e);
  rec.Clear();
  Type(u"1234567");
  EXPECT_EQ(Text(e), u"12345");
  // Seven characters against a limit of 5: each of the last two is refused with its own EN_MAXTEXT
  // and causes no change.
  EXPECT_EQ(Count(EN_MAXTEXT), 2);
  EXPECT_EQ(Count(EN_CHANGE), 5);
  // A replacement keeps within the limit too; WM_SETTEXT does not.
  SendMessageW(e, EM_SETSEL, 1, 3);
  // The selected "23" goes first, leaving three characters and room for 5 - 3 = 2, so only "ab" of
  // the new text is taken.
  SendMessageW(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"abcdef"));
  EXPECT_EQ(Text(e), u"1ab45");
  SetWindowTextW(e, u"a much longer text");
  EXPECT_EQ(Text(e), u"a much longer text");
  // A limit of 0 does not forbid text but asks for the largest limit the control allows.
  SendMessageW(e, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, OneLineEditWithoutAutoScrollTakesWhatFitsItsWidth) {
  // The two edits have the same width and differ only in ES_AUTOHSCROLL, so the style alone
  // accounts for the different results.
  HWND fixed = Make(0, u"", 60);
  HWND scrolling = Make(ES_AUTOHSCROLL, u"", 60, 22, 10, 40);
  const std::u16string lots(40, u'm');
  for (HWND e : {fixed, scrolling}) {
    SetFocus(e);
    Type(lots);
  }
  // The exact number depends on the font, so the test asks only that some characters were taken
  // and some refused.
  const int kept = static_cast<int>(Text(fixed).size());
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 40);
  EXPECT_EQ(Text(scrolling), lots);
  // The scrolled edit keeps its caret in view: the last character's cell
  // ends inside the client area.
  const LRESULT last = SendMessageW(scrolling, EM_POSFROMCHAR, 39, 0);
  const int x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(last)));
  RECT rc{};
  GetClientRect(scrolling, &rc);
  EXPECT_GT(x, 0);
  EXPECT_LT(x, rc.right);
  // For a one-line edit this message gives the first visible character and not a line, so a value
  // above 0 shows that the text has scrolled.
  EXPECT_GT(SendMessageW(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, MultiLineEditCountsAndCopiesItsLines) {
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, u"one\r\ntwo\r\n\r\nthree", 200, 100);
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 4);
  struct Case {
    int line;
    int index;
    const char16_t* text;
  } cases[] = {{0, 0, u"one"}, {1, 5, u"two"}, {2, 10, u""}, {3, 12, u"three"}, {4, -1, u""}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, static_cast<WPARAM>(c.line), 0), c.index) << c.line;
    WCHAR buf[16] = {};
    // EM_GETLINE reads the buffer's capacity from its first character, so this must be set before
    // each call; the copied text then overwrites it.
    buf[0] = 15;
    const int n = static_cast<int>(SendMessageW(e, EM_GETLINE, static_cast<WPARAM>(c.line), reinterpret_cast<LPARAM>(buf)));
    EXPECT_EQ(std::u16string(buf, static_cast<std::size_t>(n)), c.text) << c.line;
    // The next two messages take a character position, and the missing line has none to give.
    if (c.index >= 0) {
      EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, static_cast<WPARAM>(c.index), 0), std::u16string(c.text).size());
      EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index), 0), c.line);
    }
  }
  // A short buffer takes what it holds, without a terminator.
  WCHAR small[3] = {2, u'#', u'#'};
  EXPECT_EQ(SendMessageW(e, EM_GETLINE, 3, reinterpret_cast<LPARAM>(small)), 2);
  // Comparing all three characters shows that the one past the stated capacity was left alone.
  EXPECT_EQ(std::u16string(small, 3), u"th#");
  // EM_LINELENGTH -1: what is not selected on the lines the selection touches.
  SendMessageW(e, EM_SETSEL, 1, 7);
  // The selection from 1 to 7 leaves the "o" of "one" before it and the "o" of "two" after it,
  // hence 1 + 1.
  EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 1 + 1);
}

TEST_F(EditTest, EnterBreaksTheLineAndBackspaceJoinsItAgain) {
  HWND e = Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, u"abcdef", 200, 100);
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 3, 3);
  Key(VK_RETURN);
  EXPECT_EQ(Text(e), u"abc\r\ndef");
  // The break is two characters long, so the caret goes from 3 to 5, the start of the new line.
  EXPECT_EQ(Sel(e), std::make_pair(5, 5));
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 2);
  // Up and down keep the column; left from a line's start skips the break.
  Key(VK_RIGHT);
  // Right has put the caret at 6, column 1 of the second line; the same column on the first line
  // is position 1.
  Key(VK_UP);
  EXPECT_EQ(Sel(e), std::make_pair(1, 1));
  Key(VK_DOWN);
  EXPECT_EQ(Sel(e), std::make_pair(6, 6));
  Key(VK_HOME);
  // Home leads to 5, the start of the line. Left goes from there to 3 in one step, so the caret
  // never stands between the two characters of the break.
  Key(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  // Delete at 3 removes both characters of the break, which joins the lines again.
  Key(VK_DELETE);
  EXPECT_EQ(Text(e), u"abcdef");
  // The dialog keys: Enter is wanted only with ES_WANTRETURN.
  MSG enter{e, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_NE(SendMessageW(e, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS, 0);
  HWND plain = Make(ES_MULTILINE, u"", 100, 60, 10, 120);
  enter.hwnd = plain;
  EXPECT_EQ(SendMessageW(plain, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS, 0);
}

TEST_F(EditTest, LongLinesWrapAtBlanksToTheWidth) {
  const std::u16string text = u"alpha beta gamma delta epsilon zeta eta theta";
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL, text.c_str(), 90, 200);
  const int lines = static_cast<int>(SendMessageW(e, EM_GETLINECOUNT, 0, 0));
  ASSERT_GT(lines, 2);
  RECT area{};
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  int covered = 0;
  for (int i = 0; i < lines; ++i) {
    const int start = static_cast<int>(SendMessageW(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
    const int len = static_cast<int>(SendMessageW(e, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    // Wrapping adds no characters to the text and drops none, so each line must start exactly
    // where the one before it ended. The blank at the break stays with the line it ends.
    EXPECT_EQ(start, covered) << i;
    covered = start + len;
    // Every line but the first starts a word; every line fits.
    if (i > 0) {
      EXPECT_EQ(text[static_cast<std::size_t>(start) - 1], u' ') << i;
    }
    const std::u16string shown = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
    // Trailing blanks may hang over the right edge, so only the text up to the last other
    // character has to fit.
    const std::u16string trimmed = shown.substr(0, shown.find_last_not_of(u' ') + 1);
    EXPECT_LE(ctl::TextWidth(nullptr, trimmed.c_str(), static_cast<int>(trimmed.size())), area.right - area.left)
        << i;
  }
  EXPECT_EQ(covered, static_cast<int>(text.size()));
  // With ES_AUTOHSCROLL the same text stays one line.
  HWND wide = Make(ES_MULTILINE | ES_AUTOHSCROLL, text.c_str(), 90, 200, 110, 10);
  EXPECT_EQ(SendMessageW(wide, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, MultiLineEditWithoutVerticalScrollingTakesTheLinesThatFit) {
  // The height comes from the font's line height, so exactly three lines fit whatever the font is;
  // the 4 pixels over are too few for another.
  HWND e = Make(ES_MULTILINE | ES_WANTRETURN, u"", 200, 3 * ctl::LineHeight(nullptr) + 4);
  SetFocus(e);
  rec.Clear();
  Type(u"1\r2\r3\r4\r5");
  // A fourth line is refused (twice); the last line still takes characters.
  EXPECT_EQ(Text(e), u"1\r\n2\r\n345");
  EXPECT_EQ(Count(EN_MAXTEXT), 2);
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(EditTest, ScrollingByLinesMovesTheFirstLineAndTheBar) {
  std::u16string text;
  // Each of the twenty lines ends with a break, so an empty line follows the last one and the edit
  // has 21 lines.
  for (int i = 0; i < 20; ++i) text += u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\r\n";
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text.c_str(), 200, 80);
  EXPECT_NE(GetWindowLongW(e, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // wParam is the horizontal amount and lParam the number of lines, counted from the present
  // position.
  SendMessageW(e, EM_LINESCROLL, 0, 5);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 5);
  SendMessageW(e, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
  // The caret at the end brought into view shows the last line last.
  SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
  SendMessageW(e, EM_SCROLLCARET, 0, 0);
  const int first = static_cast<int>(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  RECT area{};
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const int visible = (area.bottom - area.top) / ctl::LineHeight(nullptr);
  EXPECT_EQ(first, 21 - visible);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
  // Emptied, the bar goes.
  SetWindowTextW(e, u"");
  // WS_VSCROLL in the style follows whether there is anything to scroll, so the same bit that was
  // set at the start is now clear.
  EXPECT_EQ(GetWindowLongW(e, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(EditTest, PasswordEditShowsItsCharacterAndKeepsTheText) {
  HWND secret = Make(ES_PASSWORD | ES_AUTOHSCROLL, u"abc", 100, 22, 10, 10);
  // These two edits are only there to be compared with: one shows what the masked text must look
  // like, the other what the plain text looks like.
  Make(ES_AUTOHSCROLL, u"***", 100, 22, 10, 40);
  Make(ES_AUTOHSCROLL, u"abc", 100, 22, 10, 70);
  EXPECT_EQ(SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0), u'*');
  EXPECT_EQ(Text(secret), u"abc");
  // Compares two areas of 100 by 22 pixels, each the size of one edit, starting at the given
  // heights. The pump comes first so that pending painting has reached the surface.
  const auto rows = [&](int y0, int y1) {
    FakeDisplay::Pump();
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (wmtest::PixelAt(s, 10 + x, y0 + y) != wmtest::PixelAt(s, 10 + x, y1 + y)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(rows(10, 40));
  EXPECT_FALSE(rows(10, 70));
  // Copying a password gives nothing.
  ctl::SetClipboardText(u"before");
  // Everything is selected so that the copy has something to refuse; without a selection the
  // clipboard check would prove nothing.
  SendMessageW(secret, EM_SETSEL, 0, -1);
  SendMessageW(secret, WM_COPY, 0, 0);
  EXPECT_EQ(ctl::ClipboardText(), u"before");
  // Character 0 shows the text again.
  SendMessageW(secret, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(GetWindowLongW(secret, GWL_STYLE) & ES_PASSWORD, 0);
  // Drops the selection made for the copy, so that this edit is in the same state as the one it is
  // compared with.
  SendMessageW(secret, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_TRUE(rows(10, 70));
}

TEST_F(EditTest, ReadOnlyEditRefusesEditsAndAsksForStaticColours) {
  HWND e = Make(ES_READONLY | ES_AUTOHSCROLL, u"fixed");
  // Painting is what makes the control ask its parent for colours, so a repaint is forced before
  // looking for the request.
  InvalidateRect(e, nullptr, TRUE);
  UpdateWindow(e);
  EXPECT_FALSE(rec.Of(WM_CTLCOLORSTATIC).empty());
  EXPECT_TRUE(rec.Of(WM_CTLCOLOREDIT).empty());
  SetFocus(e);
  rec.Clear();
  Type(u"x");
  Key(VK_BACK);
  Key(VK_DELETE);
  ctl::SetClipboardText(u"pasted");
  SendMessageW(e, WM_PASTE, 0, 0);
  // Selecting first gives the cut something to remove. The selection "fi" outlives the refused cut
  // and serves both the copy and the typed "F" below, which turns "fixed" into "Fxed".
  SendMessageW(e, EM_SETSEL, 0, 2);
  SendMessageW(e, WM_CUT, 0, 0);
  EXPECT_EQ(Text(e), u"fixed");
  EXPECT_EQ(Count(EN_CHANGE), 0);
  // Copying still works.
  SendMessageW(e, WM_COPY, 0, 0);
  EXPECT_EQ(ctl::ClipboardText(), u"fi");
  // Made writable it asks for the edit colours and takes typing.
  EXPECT_TRUE(SendMessageW(e, EM_SETREADONLY, FALSE, 0));
  EXPECT_EQ(GetWindowLongW(e, GWL_STYLE) & ES_READONLY, 0);
  rec.Clear();
  InvalidateRect(e, nullptr, TRUE);
  UpdateWindow(e);
  EXPECT_FALSE(rec.Of(WM_CTLCOLOREDIT).empty());
  Type(u"F");
  EXPECT_EQ(Text(e), u"Fxed");
}

TEST_F(EditTest, ClipboardCarriesTextBetweenEdits) {
  HWND from = Make(ES_AUTOHSCROLL, u"first second");
  HWND to = Make(ES_AUTOHSCROLL, u"[]", 200, 22, 10, 40);
  HWND digits = Make(ES_NUMBER | ES_AUTOHSCROLL, u"", 200, 22, 10, 70);
  SendMessageW(from, EM_SETSEL, 6, 12);
  SendMessageW(from, WM_CUT, 0, 0);
  EXPECT_EQ(Text(from), u"first ");
  SendMessageW(to, EM_SETSEL, 1, 1);
  SendMessageW(to, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(to), u"[second]");
  // The six characters went in at position 1, so the caret stands at 7, before the closing
  // bracket.
  EXPECT_EQ(Sel(to), std::make_pair(7, 7));
  // One line takes the first line of the clipboard; a number edit takes
  // digits only.
  ctl::SetClipboardText(u"12\r\n34");
  SendMessageW(digits, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(digits), u"12");
  ctl::SetClipboardText(u"5x");
  SendMessageW(digits, WM_PASTE, 0, 0);
  // A paste with a character that is not a digit is refused as a whole; the 5 is not picked out of
  // it.
  EXPECT_EQ(Text(digits), u"12");
  // Clear removes the selection without touching the clipboard.
  SendMessageW(to, EM_SETSEL, 0, 1);
  SendMessageW(to, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(to), u"second]");
  EXPECT_EQ(ctl::ClipboardText(), u"5x");
}

TEST_F(EditTest, UndoTakesBackTheLastEditAndTypingCountsAsOne) {
  HWND e = Make(ES_AUTOHSCROLL, u"start");
  EXPECT_EQ(SendMessageW(e, EM_CANUNDO, 0, 0), FALSE);
  SetFocus(e);
  Key(VK_END);
  Type(u" abc");
  EXPECT_EQ(SendMessageW(e, EM_CANUNDO, 0, 0), TRUE);
  EXPECT_TRUE(SendMessageW(e, EM_UNDO, 0, 0));
  // All four typed characters, the blank included, go in one undo.
  EXPECT_EQ(Text(e), u"start");
  // Undoing again puts it back.
  SendMessageW(e, WM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), u"start abc");
  // A move ends the typing step.
  Key(VK_HOME);
  Type(u"x");
  SendMessageW(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), u"start abc");
  // A replacement that cannot be undone empties the undo.
  SendMessageW(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"!"));
  EXPECT_EQ(SendMessageW(e, EM_CANUNDO, 0, 0), FALSE);
}

TEST_F(EditTest, CaseStylesChangeWhatIsTyped) {
  HWND upper = Make(ES_UPPERCASE | ES_AUTOHSCROLL);
  HWND lower = Make(ES_LOWERCASE | ES_AUTOHSCROLL, u"", 200, 22, 10, 40);
  for (HWND e : {upper, lower}) {
    SetFocus(e);
    // The Cyrillic pair shows that the conversion is not limited to Latin letters.
    Type(u"Ab Яя");
  }
  EXPECT_EQ(Text(upper), u"AB ЯЯ");
  EXPECT_EQ(Text(lower), u"ab яя");
}

TEST_F(EditTest, PenPlacesTheCaretDragsASelectionAndDoubleTapTakesAWord) {
  HWND e = Make(ES_AUTOHSCROLL, u"street name here");
  // The point is one pixel into the cell, in its left part, so the caret goes before that
  // character and not after it.
  Pen(WM_LBUTTONDOWN, ScreenAt(e, 0, 1));
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), std::make_pair(0, 0));
  Pen(WM_MOUSEMOVE, ScreenAt(e, 3, 1));
  Pen(WM_MOUSEMOVE, ScreenAt(e, 6, 1));
  Pen(WM_LBUTTONUP, ScreenAt(e, 6, 1));
  EXPECT_EQ(Sel(e), std::make_pair(0, 6));
  EXPECT_NE(GetCapture(), e);
  // Moves the clock past the double-tap time, so the next press counts as a single tap.
  display.now += 1000;
  Pen(WM_LBUTTONDOWN, ScreenAt(e, 9, 1));
  Pen(WM_LBUTTONUP, ScreenAt(e, 9, 1));
  EXPECT_EQ(Sel(e), std::make_pair(9, 9));
  // The clock has not moved since the last tap and the point is the same, so this press makes a
  // double tap. It selects "name", 7 to 11, without the blank after it.
  Pen(WM_LBUTTONDOWN, ScreenAt(e, 9, 1));
  Pen(WM_LBUTTONUP, ScreenAt(e, 9, 1));
  EXPECT_EQ(Sel(e), std::make_pair(7, 11));
}

TEST_F(EditTest, FocusAndTextChangesReachTheParent) {
  HWND one = Make(ES_AUTOHSCROLL);
  HWND multi = Make(ES_MULTILINE, u"", 200, 60, 10, 40);
  SetFocus(one);
  SetWindowTextW(one, u"set");
  SetWindowTextW(multi, u"set");
  SetFocus(multi);
  std::vector<Msg> notes;
  for (const Msg& m : rec.Of(WM_COMMAND)) notes.push_back(m);
  // Setting the text of the multi-line edit sends nothing, which is why only five arrive.
  ASSERT_EQ(notes.size(), 5u);
  const std::vector<std::pair<HWND, int>> expect = {
      {one, EN_SETFOCUS}, {one, EN_UPDATE}, {one, EN_CHANGE}, {one, EN_KILLFOCUS}, {multi, EN_SETFOCUS}};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // The two edits have the same id, so the window in lParam is what tells them apart.
    EXPECT_EQ(reinterpret_cast<HWND>(notes[i].lParam), expect[i].first) << i;
    EXPECT_EQ(HIWORD(notes[i].wParam), expect[i].second) << i;
  }
}

TEST_F(EditTest, AlignmentPlacesTheTextInTheWidth) {
  // The bounds are loose because the text's width depends on the font. Margins aside, centred text
  // of width w starts at (200 - w) / 2, so 60 to 100 allows a width up to 80, and right-aligned
  // text starts at 200 - w, which for the same 80 gives 120.
  struct Case {
    DWORD style;
    int minX;
    int maxX;
  } cases[] = {{ES_LEFT, 0, 10}, {ES_CENTER, 60, 100}, {ES_RIGHT, 120, 200}};
  int y = 10;
  for (const Case& c : cases) {
    HWND e = Make(c.style, u"abc", 200, 22, 10, y);
    y += 30;
    const int x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(SendMessageW(e, EM_POSFROMCHAR, 0, 0))));
    EXPECT_GE(x, c.minX) << c.style;
    EXPECT_LE(x, c.maxX) << c.style;
  }
}

TEST_F(EditTest, SelectionIsPaintedHighlightedWhileFocused) {
  HWND e = Make(ES_AUTOHSCROLL, u"MMMM");
  SendMessageW(e, EM_SETSEL, 0, 4);
  // Counts the pixels of the highlight colour inside the edit's rectangle, after a pump has
  // brought the painting up to date.
  const auto highlighted = [&]() {
    FakeDisplay::Pump();
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    int n = 0;
    for (int x = 10; x < 210; ++x) {
      for (int y = 10; y < 32; ++y) n += wmtest::PixelAt(s, x, y) == 0x000080u ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(highlighted(), 0);
  SetFocus(e);
  // The letters cover part of the highlight, so the test asks for a fair number of pixels and not
  // an exact one.
  EXPECT_GT(highlighted(), 20);
  SetFocus(top);
  EXPECT_EQ(highlighted(), 0);
}

}  // namespace
