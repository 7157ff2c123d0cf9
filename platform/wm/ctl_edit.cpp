/*
 * Implements the edit control: one string of text, a selection, a layout of shown lines,
 * scrolling, one undo step and a clipboard shared within the program. EditProc fetches the
 * window's EditState and hands messages to the helpers. User input and EM_REPLACESEL end in Edit,
 * which trims the new text to the limits, saves the undo step, changes the string and then lays
 * out, scrolls to the caret and notifies the parent. Positions are indexes into the string, and
 * the line table must be rebuilt after a change before a position is looked up in it. Painting
 * reads this state and changes none of it.
 */
#include "platform/wm/ctl_edit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_scrollbar.h"

namespace ctl {

namespace {

// The limit in characters that holds until EM_LIMITTEXT sets another.
constexpr int kFirstLimit = 30000;
// Stands for no limit; one less than the largest int, so lengths still compare as ints.
constexpr int kNoLimit = 0x7FFFFFFE;

// One shown line: its first position and the characters shown on it (a
// line break is not among them; the blanks where a line wraps are).
struct Line {
  int start = 0;
  int length = 0;
};

// What one undo step puts back.
struct Snapshot {
  std::u16string text;
  int anchor = 0;
  int caret = 0;
};

// The state of one edit window. anchor and caret lie within 0 to the text's length, and lines
// holds at least one entry, so the line of a position can be indexed without a check for an empty
// table.
struct EditState {
  std::u16string text;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the moving end
  int limit = kFirstLimit;
  WCHAR password = 0;
  HFONT font = nullptr;
  bool modified = false;
  bool focus = false;
  bool tracking = false;
  bool typing = false;  // the last change was typed: more typing joins its undo step
  bool canUndo = false;
  // Holds something to put back only while canUndo is set. Undo swaps it with the current state,
  // so there is one step, not a history.
  Snapshot undo;
  // Starts with one empty line, so lookups work before the first layout.
  std::vector<Line> lines{Line{}};
  int widest = 0;     // pixels of the widest line
  int firstLine = 0;  // multi-line: the top line shown
  int scrollX = 0;    // pixels scrolled to the left
  int goalX = -1;     // the x that up and down keep, -1 none
  bool allowV = false;  // created with WS_VSCROLL
  bool allowH = false;  // created with WS_HSCROLL
  int barsDepth = 0;    // re-entry of UpdateBars through WM_SIZE
};

// Who made a change: what the user typed, another edit of the user (keys,
// clipboard), or the program (EM_REPLACESEL).
enum class Origin { Typed, User, Program };

// A string of the program's own that its edits share; the system clipboard is not involved.
// ClipboardText and SetClipboardText give other code access to it.
std::u16string& Clipboard() {
  static std::u16string text;
  return text;
}

UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (Style(hwnd) & ES_MULTILINE) != 0; }
// Lines wrap only in a multi-line edit that cannot scroll sideways. Horizontal scrolling and
// wrapping exclude each other, which ClampScroll and ScrollCaret rely on.
bool Wraps(HWND hwnd) {
  const UINT s = Style(hwnd);
  return (s & ES_MULTILINE) != 0 && (s & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
}
bool ReadOnly(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }

int Len(const EditState* st) { return static_cast<int>(st->text.size()); }
int SelMin(const EditState* st) { return std::min(st->anchor, st->caret); }
int SelMax(const EditState* st) { return std::max(st->anchor, st->caret); }

HDC MeasureDc() {
  static HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

// Text measurement in the edit's font.
class Measure {
 public:
  // The font stays selected in the shared DC while the object lives. Nested objects end in reverse
  // order, so each puts back what it found.
  explicit Measure(HFONT font) : dc_(MeasureDc()), old_(SelectObject(dc_, FontOr(font))) {}
  ~Measure() { SelectObject(dc_, old_); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  int Width(const char16_t* s, int n) const {
    if (n <= 0) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc_, s, n, &size);
    return size.cx;
  }
  // How many of the n characters fit in width pixels.
  int Fit(const char16_t* s, int n, int width) const {
    int fit = 0;
    SIZE size{};
    GetTextExtentExPointW(dc_, s, n, width, &fit, nullptr, &size);
    return fit;
  }
  // The extent of the first i characters for i = 0..n.
  std::vector<int> Edges(const char16_t* s, int n) const {
    std::vector<int> edges(static_cast<std::size_t>(n) + 1, 0);
    if (n > 0) {
      SIZE size{};
      int fit = 0;
      // The extents are written from index 1 on, and edges[0] stays 0. Widths of 6 and 6 give 0,
      // 6, 12, so character i spans edges[i] to edges[i + 1].
      GetTextExtentExPointW(dc_, s, n, 0x7FFFFFFF, &fit, edges.data() + 1, &size);
    }
    return edges;
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The text as it is drawn: password characters stand for a one-line
// password's text.
std::u16string Shown(HWND hwnd, const EditState* st) {
  // The mask has as many characters as the text, so positions and line starts are valid in both
  // strings.
  if (st->password != 0 && !Multi(hwnd)) return std::u16string(st->text.size(), st->password);
  return st->text;
}

// Converts in place, one character to one, so the length stays the same. Upper case wins if both
// styles are set.
void ApplyCase(HWND hwnd, std::u16string* s) {
  const UINT style = Style(hwnd);
  if ((style & ES_UPPERCASE) != 0) {
    for (char16_t& c : *s) c = towupper(c);
  } else if ((style & ES_LOWERCASE) != 0) {
    for (char16_t& c : *s) c = towlower(c);
  }
}

// The formatting rectangle: the client area less the margins; a one-line
// edit's line is centred in its height.
RECT Area(HWND hwnd, const EditState* st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const int margin = ScaleX(2);
  rc.left += margin;
  rc.right -= margin;
  // A window narrower than its margins yields width 0, not a negative one.
  if (rc.right < rc.left) rc.right = rc.left;
  if (Multi(hwnd)) {
    rc.top += ScaleY(1);
    if (rc.bottom < rc.top) rc.bottom = rc.top;
  } else {
    const int lh = LineHeight(st->font);
    rc.top += std::max(0, static_cast<int>(rc.bottom - rc.top - lh) / 2);
    rc.bottom = rc.top + lh;
  }
  return rc;
}

int Visible(HWND hwnd, const EditState* st) {
  if (!Multi(hwnd)) return 1;
  const RECT a = Area(hwnd, st);
  // Counts whole lines: 50 pixels at 13 a line give 3. At least 1 is answered, so page steps still
  // move in a tiny window.
  return std::max(1, static_cast<int>(a.bottom - a.top) / LineHeight(st->font));
}

// Breaks a text into shown lines: at line breaks ("\r\n" or "\n") when
// multi-line, and when wrapping also after the last blank that fits the
// width (a word longer than the width is cut where it stops fitting).
std::vector<Line> LayOut(const std::u16string& text, bool multi, bool wrap, int width, HFONT font) {
  const int n = static_cast<int>(text.size());
  // A one-line edit shows its whole text as one line and does not look for line breaks.
  if (!multi) return {Line{0, n}};
  std::vector<Line> lines;
  Measure m(font);
  int at = 0;
  for (;;) {
    int end = at;
    while (end < n && text[static_cast<std::size_t>(end)] != u'\n') ++end;
    int stop = end;
    // The carriage return before a line feed belongs to the break, so the shown line ends ahead of
    // it.
    if (end < n && stop > at && text[static_cast<std::size_t>(stop - 1)] == u'\r') --stop;
    int s = at;
    // The body runs once even for an empty stretch, so "a\n\nb" gives the lines {0,1}, {2,0} and
    // {3,1}, and a text ending in a break gets an empty last line.
    do {
      int take = stop - s;
      if (wrap && take > 0 && width > 0) {
        const char16_t* p = text.c_str() + s;
        const int fit = m.Fit(p, take, width);
        if (fit < take) {
          int cut = fit;
          if (p[fit] == u' ') {
            // The blanks after the last word that fits stay on its line.
            while (cut < take && p[cut] == u' ') ++cut;
          } else {
            while (cut > 0 && p[cut - 1] != u' ') --cut;
            // Going back to a word start may reach the line's beginning, which means the word is
            // wider than the line. It is then cut at the fit, with at least one character taken so
            // that s advances.
            if (cut == 0) cut = std::max(fit, 1);
          }
          // For "one two" with 5 characters fitting, p[5] is not blank, so cut goes back to 4: the
          // line is "one " and the next starts at "two".
          take = cut;
        }
      }
      lines.push_back(Line{s, take});
      s += take;
    } while (s < stop);
    if (end >= n) break;
    at = end + 1;
  }
  return lines;
}

// Rebuilds the table from the text as drawn, since a password mask has other widths than the real
// characters. widest then bounds the sideways scrolling.
void LayOut(HWND hwnd, EditState* st) {
  const std::u16string shown = Shown(hwnd, st);
  const RECT a = Area(hwnd, st);
  st->lines = LayOut(shown, Multi(hwnd), Wraps(hwnd), a.right - a.left, st->font);
  Measure m(st->font);
  st->widest = 0;
  for (const Line& l : st->lines) st->widest = std::max(st->widest, m.Width(shown.c_str() + l.start, l.length));
}

// The line that shows a position (at a wrap, the later line).
int LineOf(const EditState* st, int pos) {
  auto it = std::upper_bound(st->lines.begin(), st->lines.end(), pos,
                             [](int p, const Line& l) { return p < l.start; });
  if (it == st->lines.begin()) return 0;
  return static_cast<int>(it - st->lines.begin()) - 1;
}

// A position never falls between the two characters of "\r\n".
int Normalize(const EditState* st, int pos) {
  pos = std::clamp(pos, 0, Len(st));
  if (pos > 0 && pos < Len(st) && st->text[static_cast<std::size_t>(pos - 1)] == u'\r' &&
      st->text[static_cast<std::size_t>(pos)] == u'\n') {
    // Steps back to stand before the whole break.
    --pos;
  }
  return pos;
}

int LineWidth(HWND hwnd, const EditState* st, int line) {
  const Line& l = st->lines[static_cast<std::size_t>(line)];
  const std::u16string shown = Shown(hwnd, st);
  return Measure(st->font).Width(shown.c_str() + l.start, l.length);
}

// Where a line starts inside the formatting rectangle, by the alignment.
int LineOffset(HWND hwnd, const EditState* st, int line) {
  const UINT align = Style(hwnd) & (ES_CENTER | ES_RIGHT);
  if (align == ES_LEFT) return 0;
  const RECT a = Area(hwnd, st);
  const int room = a.right - a.left - LineWidth(hwnd, st, line);
  // A line too wide for the area starts at the left edge whatever its alignment, so that scrolling
  // can reach its beginning.
  if (room <= 0) return 0;
  return (align & ES_RIGHT) != 0 ? room : room / 2;
}

// The x of a position, from the formatting rectangle's left before
// scrolling.
int TextX(HWND hwnd, const EditState* st, int pos) {
  const int line = LineOf(st, pos);
  const Line& l = st->lines[static_cast<std::size_t>(line)];
  const std::u16string shown = Shown(hwnd, st);
  // A position inside the line break lies past the line's shown characters and is measured at the
  // line's end.
  const int n = std::clamp(pos - l.start, 0, l.length);
  return LineOffset(hwnd, st, line) + Measure(st->font).Width(shown.c_str() + l.start, n);
}

// The position on a line nearest to x (as TextX measures).
int PosOnLine(HWND hwnd, const EditState* st, int line, int x) {
  const Line& l = st->lines[static_cast<std::size_t>(line)];
  const std::u16string shown = Shown(hwnd, st);
  // A character's middle decides the side: with edges 0, 6, 12 an x of 3 gives the position before
  // the first character, and 4 the one after it.
  const std::vector<int> edges = Measure(st->font).Edges(shown.c_str() + l.start, l.length);
  const int rel = x - LineOffset(hwnd, st, line);
  int i = 0;
  while (i < l.length && rel > (edges[static_cast<std::size_t>(i)] + edges[static_cast<std::size_t>(i) + 1]) / 2) ++i;
  // The end of a wrapped line is the next line's start: stay on this one.
  const bool wrapped = line + 1 < static_cast<int>(st->lines.size()) &&
                       st->lines[static_cast<std::size_t>(line) + 1].start == l.start + l.length;
  // One step back keeps the answer on the line asked for, because LineOf gives the shared position
  // to the following line.
  if (wrapped && i == l.length && i > 0) --i;
  return l.start + i;
}

// The position under a client point; points above or below the lines shown
// reach the line just outside them.
int HitTest(HWND hwnd, const EditState* st, int x, int y) {
  const RECT a = Area(hwnd, st);
  int line = 0;
  if (Multi(hwnd)) {
    const int lh = LineHeight(st->font);
    const int dy = y - a.top;
    // Points above the area are handled apart because division rounds toward zero: -1 / lh would
    // be 0 and not the line above. Dragging outside the area thus scrolls by way of MoveTo.
    line = st->firstLine + (dy >= 0 ? dy / lh : -1);
    line = std::clamp(line, 0, static_cast<int>(st->lines.size()) - 1);
  }
  return PosOnLine(hwnd, st, line, x - a.left + st->scrollX);
}

void ClampScroll(HWND hwnd, EditState* st) {
  // The last page stays full: 10 lines with 4 visible let the top line go up to 6.
  const int maxFirst = std::max(0, static_cast<int>(st->lines.size()) - Visible(hwnd, st));
  st->firstLine = std::clamp(st->firstLine, 0, maxFirst);
  const RECT a = Area(hwnd, st);
  // The extra pixel leaves room for the caret bar at the end of the widest line.
  const int maxX = Wraps(hwnd) ? 0 : std::max(0, st->widest + 1 - static_cast<int>(a.right - a.left));
  st->scrollX = std::clamp(st->scrollX, 0, maxX);
}

void UpdateBars(HWND hwnd, EditState* st) {
  // Showing a bar narrows the client area, which changes the wrapping; a
  // few rounds settle it.
  if (st->barsDepth > 0) return;
  // SetScrollInfo can resize the client area, and the resulting WM_SIZE comes back through
  // Reformat. The counter turns that inner call away, as the loop here lays out again anyway.
  ++st->barsDepth;
  for (int round = 0; round < 3; ++round) {
    const UINT before = Style(hwnd) & (WS_HSCROLL | WS_VSCROLL);
    LayOut(hwnd, st);
    ClampScroll(hwnd, st);
    if (st->allowV) {
      SCROLLINFO si{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    static_cast<int>(st->lines.size()) - 1,
                    static_cast<UINT>(Visible(hwnd, st)),
                    st->firstLine,
                    0};
      SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (st->allowH) {
      const RECT a = Area(hwnd, st);
      SCROLLINFO si{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    st->widest,
                    static_cast<UINT>(std::max(0L, static_cast<long>(a.right - a.left))),
                    st->scrollX,
                    0};
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
    // The style bits tell whether a bar came or went. If neither did, the width used for this
    // layout still holds.
    if ((Style(hwnd) & (WS_HSCROLL | WS_VSCROLL)) == before) break;
  }
  // The last round may have changed the bars after its layout, so the table is built once more for
  // the final size.
  LayOut(hwnd, st);
  ClampScroll(hwnd, st);
  --st->barsDepth;
}

// After the text, the font, the size or the style changed.
void Reformat(HWND hwnd, EditState* st) {
  // Both ways lay out first and clamp second, since the scroll limits come from the new line count
  // and widest line.
  if (st->allowV || st->allowH) {
    UpdateBars(hwnd, st);
  } else {
    LayOut(hwnd, st);
    ClampScroll(hwnd, st);
  }
}

void SyncBars(HWND hwnd, EditState* st) {
  // Sets the thumb positions and leaves range and page alone; those change in UpdateBars.
  if (st->allowV) SetScrollPos(hwnd, SB_VERT, st->firstLine, TRUE);
  if (st->allowH) SetScrollPos(hwnd, SB_HORZ, st->scrollX, TRUE);
}

// Scrolls just far enough to bring the caret into view. It needs a current line table, so after a
// change of text Reformat goes before it.
void ScrollCaret(HWND hwnd, EditState* st) {
  if (Multi(hwnd)) {
    const int line = LineOf(st, st->caret);
    const int visible = Visible(hwnd, st);
    if (line < st->firstLine) st->firstLine = line;
    if (line >= st->firstLine + visible) st->firstLine = line - visible + 1;
  }
  if (!Wraps(hwnd)) {
    const RECT a = Area(hwnd, st);
    const int width = a.right - a.left;
    const int x = TextX(hwnd, st, st->caret);
    if (x < st->scrollX) st->scrollX = x;
    // Keeps the one-pixel caret inside: at width 100 a caret at x 120 scrolls to 21 and is drawn
    // at offset 99.
    if (x > st->scrollX + width - 1) st->scrollX = x - width + 1;
  }
  ClampScroll(hwnd, st);
  SyncBars(hwnd, st);
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The text after the selection [from, to) is replaced.
std::u16string Spliced(const EditState* st, int from, int to, const std::u16string& ins) {
  std::u16string t = st->text;
  t.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), ins);
  return t;
}

// Whether a text fits the shape of an edit that does not scroll to take
// more: the width of a one-line edit without ES_AUTOHSCROLL, the lines of a
// multi-line edit without ES_AUTOVSCROLL or a vertical bar.
bool FitsShape(HWND hwnd, const EditState* st, const std::u16string& text) {
  const UINT style = Style(hwnd);
  const RECT a = Area(hwnd, st);
  if ((style & ES_MULTILINE) == 0) {
    if ((style & ES_AUTOHSCROLL) != 0) return true;
    // The text here is a candidate and not yet in the state, so it is masked here rather than by
    // Shown.
    const std::u16string shown = st->password != 0 ? std::u16string(text.size(), st->password) : text;
    return Measure(st->font).Width(shown.c_str(), static_cast<int>(shown.size())) <= a.right - a.left;
  }
  if ((style & ES_AUTOVSCROLL) != 0 || st->allowV) return true;
  // Lays out the candidate into a table of its own; the state's lines stay untouched by a trial.
  const auto lines = LayOut(text, true, Wraps(hwnd), a.right - a.left, st->font);
  return static_cast<int>(lines.size()) <= Visible(hwnd, st);
}

// A cut never leaves the first half of a line break behind.
void CutTo(std::u16string* s, std::size_t n) {
  // n must not exceed the present length, or resize would pad the string with null characters.
  s->resize(n);
  if (!s->empty() && s->back() == u'\r') s->pop_back();
}

// EN_UPDATE goes out before the repaint is requested and EN_CHANGE after it. Both sends run the
// parent's handlers at once, so callers finish their state changes before calling this.
void Changed(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  Redraw(hwnd);
  NotifyParent(hwnd, EN_CHANGE);
}

// Replaces [from, to) with ins within the limits, the caret after it. False
// when nothing changed.
bool Edit(HWND hwnd, EditState* st, int from, int to, std::u16string ins, Origin origin, bool undoable = true) {
  // The case is changed before measuring, as upper and lower case letters have different widths.
  ApplyCase(hwnd, &ins);
  bool cut = false;
  // The replaced characters make room: with limit 10 and 9 characters, replacing 2 leaves 10 - 7 =
  // 3. The text can already be over the limit, since SetText does not check it; the room is then
  // 0.
  const int room = std::max(0, st->limit - (Len(st) - (to - from)));
  if (static_cast<int>(ins.size()) > room) {
    CutTo(&ins, static_cast<std::size_t>(room));
    cut = true;
  }
  if (!ins.empty() && !FitsShape(hwnd, st, Spliced(st, from, to, ins))) {
    // The longest beginning of ins that fits.
    std::size_t lo = 0;
    // All of ins is known not to fit, so the search covers lengths from 0 to one less than its
    // size. Length 0 is taken as the fallback without a test.
    std::size_t hi = ins.size() - 1;
    while (lo < hi) {
      // Rounding the middle up makes lo = mid advance; rounded down, lo 3 and hi 4 would repeat
      // forever.
      const std::size_t mid = (lo + hi + 1) / 2;
      if (FitsShape(hwnd, st, Spliced(st, from, to, ins.substr(0, mid)))) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    CutTo(&ins, lo);
    cut = true;
  }
  if (cut) NotifyParent(hwnd, EN_MAXTEXT);
  // The EN_MAXTEXT handler may have destroyed the window and st with it, so the window is checked
  // before the state is used again.
  if (!IsWindow(hwnd) || (ins.empty() && from == to)) return false;
  if (!undoable) {
    // The snapshot predates a change that cannot be undone, so restoring it would drop that change
    // too.
    st->canUndo = false;
  } else if (!(origin == Origin::Typed && st->typing)) {
    // A run of typed characters keeps the snapshot taken before its first one, so one undo removes
    // the whole run. Other edits take a new snapshot.
    st->undo = Snapshot{st->text, st->anchor, st->caret};
    st->canUndo = true;
  }
  st->text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), ins);
  // Both ends of the selection go behind the inserted text, so nothing is selected afterwards.
  st->anchor = st->caret = from + static_cast<int>(ins.size());
  st->modified = true;
  st->typing = origin == Origin::Typed;
  st->goalX = -1;
  // The order matters: the layout must know the new text before the caret's line can be found, and
  // the parent is told once the state is complete.
  Reformat(hwnd, st);
  ScrollCaret(hwnd, st);
  Changed(hwnd);
  return true;
}

bool ReplaceSel(HWND hwnd, EditState* st, const std::u16string& ins, Origin origin, bool undoable = true) {
  return Edit(hwnd, st, SelMin(st), SelMax(st), ins, origin, undoable);
}

// Sets both ends without scrolling; callers that want the caret in view use ScrollCaret. It also
// ends the typing run, so later typing starts a new undo step.
void Select(HWND hwnd, EditState* st, int anchor, int caret) {
  st->anchor = Normalize(st, anchor);
  st->caret = Normalize(st, caret);
  st->typing = false;
  st->goalX = -1;
  Redraw(hwnd);
}

// Moves the caret and, unless extend is set, drags the anchor along, which drops the selection.
// keepGoal is for MoveLines; other moves forget the goal x.
void MoveTo(HWND hwnd, EditState* st, int pos, bool extend, bool keepGoal = false) {
  st->caret = Normalize(st, pos);
  if (!extend) st->anchor = st->caret;
  st->typing = false;
  if (!keepGoal) st->goalX = -1;
  ScrollCaret(hwnd, st);
  Redraw(hwnd);
}

// One character back or on; a line break counts as one step.
int Prev(const EditState* st, int pos) {
  if (pos <= 0) return 0;
  if (pos >= 2 && st->text[static_cast<std::size_t>(pos - 1)] == u'\n' &&
      st->text[static_cast<std::size_t>(pos - 2)] == u'\r') {
    return pos - 2;
  }
  return pos - 1;
}
int Next(const EditState* st, int pos) {
  if (pos >= Len(st)) return Len(st);
  if (pos + 1 < Len(st) && st->text[static_cast<std::size_t>(pos)] == u'\r' &&
      st->text[static_cast<std::size_t>(pos) + 1] == u'\n') {
    return pos + 2;
  }
  return pos + 1;
}

// Line break characters count as blanks, so word steps cross from one line to the next.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Word steps (Ctrl with the arrows): to the start of this or the previous
// word, to the start of the next word.
int WordLeft(const EditState* st, int pos) {
  while (pos > 0 && IsBlank(st->text[static_cast<std::size_t>(pos - 1)])) --pos;
  while (pos > 0 && !IsBlank(st->text[static_cast<std::size_t>(pos - 1)])) --pos;
  return pos;
}
int WordRight(const EditState* st, int pos) {
  while (pos < Len(st) && !IsBlank(st->text[static_cast<std::size_t>(pos)])) ++pos;
  while (pos < Len(st) && IsBlank(st->text[static_cast<std::size_t>(pos)])) ++pos;
  return pos;
}

void SelectWordAt(HWND hwnd, EditState* st, int pos) {
  int from = pos;
  int to = pos;
  // Selects the run of like characters around pos, words or blanks. At the end of the text blank
  // is false, so a word directly before the end is taken.
  const bool blank = pos < Len(st) && IsBlank(st->text[static_cast<std::size_t>(pos)]);
  while (from > 0 && IsBlank(st->text[static_cast<std::size_t>(from - 1)]) == blank) --from;
  while (to < Len(st) && IsBlank(st->text[static_cast<std::size_t>(to)]) == blank) ++to;
  st->anchor = Normalize(st, from);
  st->caret = Normalize(st, to);
  st->typing = false;
  ScrollCaret(hwnd, st);
  Redraw(hwnd);
}

void MoveLines(HWND hwnd, EditState* st, int delta, bool extend) {
  const int line = LineOf(st, st->caret);
  // The goal x is measured on the first step of a run and then kept, so a caret that passes
  // through a short line returns to its old column on a longer one.
  if (st->goalX < 0) st->goalX = TextX(hwnd, st, st->caret);
  const int target = std::clamp(line + delta, 0, static_cast<int>(st->lines.size()) - 1);
  MoveTo(hwnd, st, PosOnLine(hwnd, st, target, st->goalX), extend, true);
}

bool AllDigits(const std::u16string& s) {
  // An empty string passes, so pasting nothing over a selection in a number field still deletes
  // the selection.
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

void Copy(HWND hwnd, const EditState* st) {
  // A password's text stays out of the shared clipboard.
  if (st->password != 0 && !Multi(hwnd)) return;
  // An empty selection leaves the clipboard's content as it was.
  if (SelMin(st) == SelMax(st)) return;
  Clipboard() = st->text.substr(static_cast<std::size_t>(SelMin(st)), static_cast<std::size_t>(SelMax(st) - SelMin(st)));
}

void Cut(HWND hwnd, EditState* st) {
  // Repeats the conditions of Copy, because otherwise the text would be deleted without having
  // been copied.
  if (ReadOnly(hwnd) || (st->password != 0 && !Multi(hwnd)) || SelMin(st) == SelMax(st)) return;
  Copy(hwnd, st);
  ReplaceSel(hwnd, st, u"", Origin::User);
}

void Paste(HWND hwnd, EditState* st) {
  if (ReadOnly(hwnd)) return;
  std::u16string t = Clipboard();
  if (!Multi(hwnd)) {
    // One line takes the clipboard's first line.
    const std::size_t brk = t.find_first_of(u"\r\n");
    if (brk != std::u16string::npos) t.resize(brk);
  }
  // One character that is not a digit rejects the whole paste; the digits are not picked out. The
  // test comes after the cut to the first line, so later lines do not matter.
  if ((Style(hwnd) & ES_NUMBER) != 0 && !AllDigits(t)) {
    MessageBeep(MB_OK);
    return;
  }
  if (!t.empty() || SelMin(st) != SelMax(st)) ReplaceSel(hwnd, st, t, Origin::User);
}

void Clear(HWND hwnd, EditState* st) {
  if (ReadOnly(hwnd) || SelMin(st) == SelMax(st)) return;
  ReplaceSel(hwnd, st, u"", Origin::User);
}

bool Undo(HWND hwnd, EditState* st) {
  if (!st->canUndo || ReadOnly(hwnd)) return false;
  // Taken before the text is replaced and stored as the new snapshot. canUndo stays set, so a
  // second undo brings the undone change back.
  Snapshot now{st->text, st->anchor, st->caret};
  st->text = st->undo.text;
  // Normalize checks against the current text, so the restored text must be in place by now.
  st->anchor = Normalize(st, st->undo.anchor);
  st->caret = Normalize(st, st->undo.caret);
  st->undo = std::move(now);
  st->modified = true;
  st->typing = false;
  Reformat(hwnd, st);
  ScrollCaret(hwnd, st);
  Changed(hwnd);
  return true;
}

// Replaces everything and starts afresh: caret at 0, no undo, not modified. A null text counts as
// empty. The length limit is not applied, and telling the parent is left to EditProc.
void SetText(HWND hwnd, EditState* st, LPCWSTR text) {
  st->text = text != nullptr ? text : u"";
  ApplyCase(hwnd, &st->text);
  st->anchor = st->caret = 0;
  st->firstLine = 0;
  st->scrollX = 0;
  st->goalX = -1;
  st->modified = false;
  st->typing = false;
  st->canUndo = false;
  Reformat(hwnd, st);
  SyncBars(hwnd, st);
}

// Handles the control characters first, then refuses changes in a read-only edit, then edits.
// Copy, select all and the like come before that check, as some of them work on read-only text and
// the others test for it themselves.
void OnChar(HWND hwnd, EditState* st, WCHAR ch) {
  const bool multi = Multi(hwnd);
  switch (ch) {
    case 1:  // Ctrl+A
      Select(hwnd, st, 0, Len(st));
      return;
    case 3:  // Ctrl+C
      Copy(hwnd, st);
      return;
    case 22:  // Ctrl+V
      Paste(hwnd, st);
      return;
    case 24:  // Ctrl+X
      Cut(hwnd, st);
      return;
    case 26:  // Ctrl+Z
      Undo(hwnd, st);
      return;
    default:
      break;
  }
  if (ReadOnly(hwnd)) {
    if (ch >= 0x20 || ch == 8) MessageBeep(MB_OK);
    return;
  }
  if (ch == 8) {
    if (SelMin(st) != SelMax(st)) {
      ReplaceSel(hwnd, st, u"", Origin::User);
    } else if (st->caret > 0) {
      // Prev goes back over a whole "\r\n", so Backspace removes both characters of a break. As
      // Origin::User it also gets an undo step of its own.
      Edit(hwnd, st, Prev(st, st->caret), st->caret, u"", Origin::User);
    }
    return;
  }
  if (ch == u'\r' || ch == u'\n') {
    // Enter is stored as the pair "\r\n" and counts as typing, so it joins the current undo step.
    if (multi) ReplaceSel(hwnd, st, u"\r\n", Origin::Typed);
    return;
  }
  if (ch == u'\t') {
    if (multi) ReplaceSel(hwnd, st, u"\t", Origin::Typed);
    return;
  }
  // The remaining control characters have no glyph to show and are dropped without a sound.
  if (ch < 0x20 || ch == 0x7F) return;
  if ((Style(hwnd) & ES_NUMBER) != 0 && !(ch >= u'0' && ch <= u'9')) {
    MessageBeep(MB_OK);
    return;
  }
  ReplaceSel(hwnd, st, std::u16string(1, ch), Origin::Typed);
}

// Answers true for the keys it takes, even when they change nothing, and false for others, which
// EditProc passes on to the default procedure.
bool OnKeyDown(HWND hwnd, EditState* st, UINT vk) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool multi = Multi(hwnd);
  const bool selection = SelMin(st) != SelMax(st);
  switch (vk) {
    case VK_LEFT:
      // Without Shift, an arrow first collapses the selection to its edge on that side and does
      // not step further.
      if (!shift && selection) {
        MoveTo(hwnd, st, SelMin(st), false);
      } else {
        MoveTo(hwnd, st, ctrl ? WordLeft(st, st->caret) : Prev(st, st->caret), shift);
      }
      return true;
    case VK_RIGHT:
      if (!shift && selection) {
        MoveTo(hwnd, st, SelMax(st), false);
      } else {
        MoveTo(hwnd, st, ctrl ? WordRight(st, st->caret) : Next(st, st->caret), shift);
      }
      return true;
    case VK_UP:
    case VK_DOWN:
      if (multi) {
        MoveLines(hwnd, st, vk == VK_UP ? -1 : 1, shift);
      } else {
        // One line: up and down step as left and right do.
        MoveTo(hwnd, st, vk == VK_UP ? Prev(st, st->caret) : Next(st, st->caret), shift);
      }
      return true;
    case VK_PRIOR:
    case VK_NEXT:
      if (multi) {
        const int page = Visible(hwnd, st);
        // View and caret move by the same number of lines, so the caret keeps its height in the
        // window except near the ends of the text, where clamping stops one or the other.
        st->firstLine += vk == VK_PRIOR ? -page : page;
        ClampScroll(hwnd, st);
        MoveLines(hwnd, st, vk == VK_PRIOR ? -page : page, shift);
      }
      return true;
    case VK_HOME: {
      const Line& l = st->lines[static_cast<std::size_t>(LineOf(st, st->caret))];
      // In a one-line edit, or with Ctrl, Home goes to the start of the text; otherwise to the
      // start of the shown line, which may be a wrapped one.
      MoveTo(hwnd, st, ctrl || !multi ? 0 : l.start, shift);
      return true;
    }
    case VK_END: {
      const Line& l = st->lines[static_cast<std::size_t>(LineOf(st, st->caret))];
      MoveTo(hwnd, st, ctrl || !multi ? Len(st) : l.start + l.length, shift);
      return true;
    }
    case VK_DELETE:
      // Shift+Delete cuts; with Insert, Ctrl copies and Shift pastes.
      if (shift) {
        Cut(hwnd, st);
      } else if (ReadOnly(hwnd)) {
        MessageBeep(MB_OK);
      } else if (selection) {
        ReplaceSel(hwnd, st, u"", Origin::User);
      } else if (st->caret < Len(st)) {
        Edit(hwnd, st, st->caret, Next(st, st->caret), u"", Origin::User);
      }
      return true;
    case VK_INSERT:
      if (ctrl) Copy(hwnd, st);
      if (shift) Paste(hwnd, st);
      return true;
    default:
      return false;
  }
}

// Draws the background, then the lines in view, then the selected parts over them, and the caret
// last.
void Paint(HWND hwnd, EditState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  // Read-only and disabled edits ask for the static control's colours, so the parent can give them
  // another face.
  HBRUSH brush = ControlColor(hwnd, dc, ReadOnly(hwnd) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &paint.client, brush);
  // The parent may have set a text colour in the DC while answering, so it is read back from
  // there.
  const COLORREF color = enabled ? GetTextColor(dc) : kGrayText;
  const RECT a = Area(hwnd, st);
  // Limited to the margins at the sides but as tall as the client area, so a partly visible last
  // line can still show.
  const RECT clip{a.left, paint.client.top, a.right, paint.client.bottom};
  const std::u16string shown = Shown(hwnd, st);
  const int lh = LineHeight(st->font);
  const bool multi = Multi(hwnd);
  const int first = multi ? st->firstLine : 0;
  // One line more than the whole ones that fit, for the partly visible line at the bottom.
  const int last = multi ? std::min(static_cast<int>(st->lines.size()), first + Visible(hwnd, st) + 1) : 1;
  const bool showSel = SelMin(st) != SelMax(st) && (st->focus || (Style(hwnd) & ES_NOHIDESEL) != 0);
  HGDIOBJ oldFont = SelectObject(dc, FontOr(st->font));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  Measure m(st->font);
  for (int i = first; i < last; ++i) {
    const Line& l = st->lines[static_cast<std::size_t>(i)];
    const int y = a.top + (i - first) * lh;
    if (y >= paint.client.bottom) break;
    const int x0 = a.left + LineOffset(hwnd, st, i) - st->scrollX;
    const char16_t* p = shown.c_str() + l.start;
    SetTextColor(dc, color);
    ExtTextOutW(dc, x0, y, ETO_CLIPPED, &clip, p, static_cast<UINT>(l.length), nullptr);
    if (!showSel) continue;
    // The selection is cut down to this line's characters; the line break itself is not
    // highlighted.
    const int s = std::max(SelMin(st), l.start);
    const int e = std::min(SelMax(st), l.start + l.length);
    if (s >= e) continue;
    // Both edges are measured from the start of the line, so the highlighted text lands on the
    // glyphs already drawn.
    const int xs = x0 + m.Width(p, s - l.start);
    const int xe = x0 + m.Width(p, e - l.start);
    RECT band{std::max<int>(xs, clip.left), y, std::min<int>(xe, clip.right), y + lh};
    if (band.left >= band.right) continue;
    FillSolid(dc, band, kHighlight);
    SetTextColor(dc, kHighlightText);
    ExtTextOutW(dc, xs, y, ETO_CLIPPED, &band, shown.c_str() + s, static_cast<UINT>(e - s), nullptr);
  }
  // The caret is painted as a one-pixel bar and is not a system caret, so moving it requires a
  // repaint.
  if (st->focus && enabled) {
    const int line = LineOf(st, st->caret);
    const int x = a.left + TextX(hwnd, st, st->caret) - st->scrollX;
    const int y = a.top + (line - first) * lh;
    if (line >= first && x >= paint.client.left && x < paint.client.right) {
      FillSolid(dc, RECT{x, y, x + 1, y + lh}, color);
    }
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// The horizontal unit of EM_LINESCROLL; at least 1, so a scroll still moves if the metrics are
// missing.
int AverageCharWidth(HFONT font) {
  HDC dc = MeasureDc();
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  return tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
}

// Some messages pass -1 in wParam, which is unsigned; going through INT_PTR restores the sign.
int Arg(WPARAM w) { return static_cast<int>(static_cast<INT_PTR>(w)); }

// The state exists from WM_NCCREATE to WM_NCDESTROY. Those two messages are handled first, then
// the font messages, then the edit's own; what is left goes to the default procedure.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepState<EditState>(hwnd, msg, wParam, lParam, &result, [hwnd](EditState*) { DropCapture(hwnd); })) {
    return result;
  }
  EditState* st = StateOf<EditState>(hwnd);
  // Windows can receive messages before WM_NCCREATE, when there is no state yet.
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (FontMessage(hwnd, msg, wParam, lParam, &st->font, &result)) {
    // Another font changes widths and line height, so wrapping and scroll limits must be worked
    // out again.
    if (msg == WM_SETFONT) Reformat(hwnd, st);
    return result;
  }
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      const UINT style = Style(hwnd);
      const bool multi = (style & ES_MULTILINE) != 0;
      st->password = (style & ES_PASSWORD) != 0 && !multi ? u'*' : 0;
      // The creation style is remembered because the bits themselves follow whether a bar is shown
      // at the moment.
      st->allowV = multi && (style & WS_VSCROLL) != 0;
      st->allowH = multi && (style & WS_HSCROLL) != 0;
      // Comes after the password and scroll bar flags, since the layout it starts depends on them.
      SetText(hwnd, st, cs != nullptr ? cs->lpszName : nullptr);
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
      Reformat(hwnd, st);
      Redraw(hwnd);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETTEXT:
      SetText(hwnd, st, reinterpret_cast<LPCWSTR>(lParam));
      // A one-line edit tells its parent about a text set by the program; a multi-line one only
      // repaints.
      if (Multi(hwnd)) {
        Redraw(hwnd);
      } else {
        Changed(hwnd);
      }
      return TRUE;
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      const int max = Arg(wParam);
      if (buf == nullptr || max <= 0) return 0;
      // The buffer size includes the closing null: a size of 5 takes "abcd" from "abcdef" and
      // answers 4.
      const int n = std::min(Len(st), max - 1);
      std::copy(st->text.begin(), st->text.begin() + n, buf);
      buf[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return Len(st);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const auto* m = reinterpret_cast<const MSG*>(lParam);
      // The edit claims Enter from the dialog only for that key press and with ES_WANTRETURN;
      // otherwise the dialog may use it for its default button.
      if (Multi(hwnd) && (Style(hwnd) & ES_WANTRETURN) != 0 && m != nullptr && m->message == WM_KEYDOWN &&
          m->wParam == VK_RETURN) {
        code |= DLGC_WANTALLKEYS;
      }
      return code;
    }
    case WM_SETFOCUS:
      st->focus = true;
      Redraw(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st->focus = false;
      st->tracking = false;
      Redraw(hwnd);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, st, static_cast<WCHAR>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(hwnd, st, static_cast<UINT>(wParam))) return 0;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs focus handlers, which may destroy the window, so it is checked before st is
      // used.
      if (!IsWindow(hwnd)) return 0;
      const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      MoveTo(hwnd, st, HitTest(hwnd, st, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), shift);
      st->tracking = true;
      // With the pen captured, moves outside the window still arrive and extend the selection
      // until the pen is lifted.
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->tracking) MoveTo(hwnd, st, HitTest(hwnd, st, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (st->tracking) {
        // Cleared before the capture is released, because the release sends WM_CAPTURECHANGED back
        // to this window.
        st->tracking = false;
        DropCapture(hwnd);
      }
      return 0;
    case WM_CAPTURECHANGED:
      st->tracking = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      SelectWordAt(hwnd, st, HitTest(hwnd, st, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const int code = LOWORD(wParam);
      if (code == SB_ENDSCROLL) return 0;
      if (msg == WM_VSCROLL) {
        const int page = Visible(hwnd, st);
        // The target may lie outside the range, for the bottom code even at the line count itself;
        // ClampScroll below brings it to the last full page.
        st->firstLine = ScrollTarget(code, HIWORD(wParam), st->firstLine, 1, page, static_cast<int>(st->lines.size()));
      } else {
        const RECT a = Area(hwnd, st);
        st->scrollX = ScrollTarget(code, HIWORD(wParam), st->scrollX, ScaleX(8), a.right - a.left, st->widest);
      }
      ClampScroll(hwnd, st);
      SyncBars(hwnd, st);
      Redraw(hwnd);
      return 0;
    }
    case EM_GETSEL: {
      const int from = SelMin(st);
      const int to = SelMax(st);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
      // The answer packs both positions into 16 bits each. Beyond 65535 it is -1, and the caller
      // has to read them through the pointers, which get the full values.
      if (to > 0xFFFF) return -1;
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to)));
    }
    case EM_SETSEL: {
      const int anchor = Arg(wParam);
      const int caret = static_cast<int>(lParam);
      // An anchor of -1 drops the selection and leaves the caret where it is.
      if (anchor == -1) {
        Select(hwnd, st, st->caret, st->caret);
      } else {
        // A negative end means the end of the text, so 0 and -1 select everything.
        Select(hwnd, st, anchor, caret < 0 ? Len(st) : caret);
      }
      return 0;
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // wParam says whether the replacement can be undone. As Origin::Program the change also ends
      // a typing run.
      ReplaceSel(hwnd, st, text != nullptr ? std::u16string(text) : std::u16string(), Origin::Program, wParam != 0);
      return 0;
    }
    case EM_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r != nullptr) *r = Area(hwnd, st);
      return 0;
    }
    case EM_SCROLL: {
      if (!Multi(hwnd)) return FALSE;
      const int code = Arg(wParam);
      // Four codes pass, line and page up and down, so the thumb position and last arguments of
      // ScrollTarget do not come into play.
      if (code < SB_LINEUP || code > SB_PAGEDOWN) return FALSE;
      const int before = st->firstLine;
      st->firstLine = ScrollTarget(code, 0, st->firstLine, 1, Visible(hwnd, st), 0);
      ClampScroll(hwnd, st);
      SyncBars(hwnd, st);
      Redraw(hwnd);
      // The low word reports how far the text really moved after clamping, which is 0 at either
      // end.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->firstLine - before), TRUE));
    }
    case EM_LINESCROLL:
      if (!Multi(hwnd)) return FALSE;
      st->firstLine += static_cast<int>(lParam);
      // Sideways scrolling counts in average characters and is skipped when lines wrap, since
      // nothing then lies beyond the right edge.
      if (!Wraps(hwnd)) st->scrollX += Arg(wParam) * AverageCharWidth(st->font);
      ClampScroll(hwnd, st);
      SyncBars(hwnd, st);
      Redraw(hwnd);
      return TRUE;
    case EM_SCROLLCARET:
      ScrollCaret(hwnd, st);
      Redraw(hwnd);
      return TRUE;
    case EM_GETMODIFY:
      return st->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      st->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(st->lines.size());
    case EM_LINEINDEX: {
      const int line = Arg(wParam) == -1 ? LineOf(st, st->caret) : Arg(wParam);
      if (line < 0 || line >= static_cast<int>(st->lines.size())) return -1;
      return st->lines[static_cast<std::size_t>(line)].start;
    }
    case EM_LINELENGTH: {
      if (!Multi(hwnd)) return Len(st);
      const int pos = Arg(wParam);
      if (pos == -1) {
        // The unselected characters of the lines the selection touches.
        const Line& a = st->lines[static_cast<std::size_t>(LineOf(st, SelMin(st)))];
        const Line& b = st->lines[static_cast<std::size_t>(LineOf(st, SelMax(st)))];
        // With characters 3 to 7 selected on a line that starts at 0 and has 10, this gives 3 + 3
        // = 6.
        return (SelMin(st) - a.start) + std::max(0, b.start + b.length - SelMax(st));
      }
      if (pos < 0 || pos > Len(st)) return 0;
      return st->lines[static_cast<std::size_t>(LineOf(st, pos))].length;
    }
    case EM_LINEFROMCHAR: {
      const int pos = Arg(wParam) == -1 ? SelMin(st) : Arg(wParam);
      return LineOf(st, std::clamp(pos, 0, Len(st)));
    }
    case EM_GETLINE: {
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      const int line = Multi(hwnd) ? Arg(wParam) : 0;
      if (buf == nullptr || line < 0 || line >= static_cast<int>(st->lines.size())) return 0;
      const Line& l = st->lines[static_cast<std::size_t>(line)];
      // The first element of the buffer holds its capacity on entry, so it is read before the copy
      // overwrites it. No closing null is written; the caller goes by the count.
      const int n = std::min<int>(buf[0], l.length);
      std::copy(st->text.begin() + l.start, st->text.begin() + l.start + n, buf);
      return n;
    }
    case EM_LIMITTEXT: {
      const auto n = static_cast<std::uintptr_t>(wParam);
      // Zero or a value too large means no limit. Text already longer is not cut; the limit works
      // on later edits.
      st->limit = n == 0 || n > static_cast<std::uintptr_t>(kNoLimit) ? kNoLimit : static_cast<int>(n);
      return 0;
    }
    case EM_GETLIMITTEXT:
      return st->limit;
    case EM_CANUNDO:
      return st->canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
      return Undo(hwnd, st) ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      st->canUndo = false;
      st->typing = false;
      return 0;
    case EM_SETPASSWORDCHAR: {
      if (Multi(hwnd)) return 0;
      st->password = static_cast<WCHAR>(wParam);
      const UINT style = Style(hwnd);
      const UINT want = st->password != 0 ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
      // The style bit is kept in step with the password character. The layout follows because the
      // mask has other widths than the text.
      if (want != style) SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(want));
      Reformat(hwnd, st);
      ScrollCaret(hwnd, st);
      Redraw(hwnd);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return st->password;
    case EM_SETREADONLY: {
      const UINT style = Style(hwnd);
      const UINT want = wParam != 0 ? (style | ES_READONLY) : (style & ~ES_READONLY);
      if (want != style) SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(want));
      Redraw(hwnd);
      return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
      if (Multi(hwnd)) return st->firstLine;
      // A one-line edit has a single line, so it answers the first character in view instead.
      return PosOnLine(hwnd, st, 0, st->scrollX);
    case EM_POSFROMCHAR: {
      const int pos = Arg(wParam);
      // The position behind the last character has no character to locate, so it gives -1 as well.
      if (pos < 0 || pos >= Len(st)) return -1;
      const RECT a = Area(hwnd, st);
      const int x = a.left + TextX(hwnd, st, pos) - st->scrollX;
      // A line above the view yields a negative y, which survives in the word if the caller reads
      // it as signed.
      const int y = a.top + (LineOf(st, pos) - (Multi(hwnd) ? st->firstLine : 0)) * LineHeight(st->font);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    case EM_CHARFROMPOS: {
      const int pos = HitTest(hwnd, st, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(LineOf(st, pos))));
    }
    case WM_CUT:
      Cut(hwnd, st);
      return 0;
    case WM_COPY:
      Copy(hwnd, st);
      return 0;
    case WM_PASTE:
      Paste(hwnd, st);
      return 0;
    case WM_CLEAR:
      Clear(hwnd, st);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, which selects a word. No class brush is given, as
// Paint fills the whole client area.
BOOL RegisterEditClass() { return EnsureClass(WC_EDITW, EditProc, CS_DBLCLKS, nullptr); }

// Hands out a copy, so the caller's string does not change with later cuts and copies.
std::u16string ClipboardText() { return Clipboard(); }

void SetClipboardText(const std::u16string& text) { Clipboard() = text; }

}  // namespace ctl
