// Window classes, windows, their relations, text, styles and geometry.
#include <algorithm>
#include <cstring>

#include "platform/os/error.h"
#include "platform/text/wstr.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Shared state of the window layer, made on first use and never freed.
State& St() {
  static State* state = new State;  // outlives static destructors of callers
  return *state;
}

namespace {

constexpr std::uintptr_t kHandleShift = 4;  // bit 0 stays free for the platform's flag
// Twenty bits of slot number; the 12 bits above them hold the generation that tells reused slots
// apart.
constexpr std::uint32_t kIndexBits = 20;

// Packs slot and generation into a handle. Slot 0 with generation 1 gives ((1 << 20) | 1) << 4 =
// 0x1000010. Storing index + 1 keeps a handle from being null.
HWND MakeHandle(std::uint32_t index, std::uint32_t generation) {
  std::uintptr_t v = ((static_cast<std::uintptr_t>(generation & 0xFFF) << kIndexBits) | (index + 1)) << kHandleShift;
  return reinterpret_cast<HWND>(v);
}

// Undoes MakeHandle. Null, a value with any of the low four bits set and a zero slot number are
// refused, so callers must strip the flag bit first. Whether the slot is in use is for GetAny to
// check.
bool Decode(HWND hwnd, std::uint32_t* index, std::uint32_t* generation) {
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(hwnd);
  if (v == 0 || (v & ((1u << kHandleShift) - 1)) != 0) return false;
  v >>= kHandleShift;
  std::uintptr_t i = v & ((1u << kIndexBits) - 1);
  if (i == 0) return false;
  *index = static_cast<std::uint32_t>(i - 1);
  *generation = static_cast<std::uint32_t>((v >> kIndexBits) & 0xFFF);
  return true;
}

// Takes ownership of the window and gives it a handle. A freed slot is reused first; its
// generation was raised when it was freed, so the new handle differs from the old one. Null means
// the table is full, and the window is then deleted with w.
HWND NewSlot(std::unique_ptr<Window> w) {
  State& s = St();
  std::uint32_t index;
  if (!s.freeSlots.empty()) {
    index = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    // Keeps index + 1 within its 20 bits, so it can't spill into the generation.
    if (s.slots.size() >= (1u << kIndexBits) - 2) return nullptr;
    index = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
    s.generations.push_back(1);
  }
  HWND h = MakeHandle(index, s.generations[index]);
  w->handle = h;
  s.slots[index] = std::move(w);
  return h;
}

// Finds a class by atom or by name without regard to case. The pointer stays valid while other
// classes come and go, because the list holds owning pointers, but not after this class is
// unregistered.
WindowClass* FindClass(LPCWSTR name) {
  State& s = St();
  if (name == nullptr) return nullptr;
  // An atom is a small number in place of a pointer, so it must be recognised before the name is
  // read.
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : s.classes) {
      if (c->atom == atom) return c.get();
    }
    return nullptr;
  }
  for (auto& c : s.classes) {
    if (_wcsicmp(c->name.c_str(), name) == 0) return c.get();
  }
  return nullptr;
}

void RemoveFrom(std::vector<HWND>& list, HWND h) { list.erase(std::remove(list.begin(), list.end(), h), list.end()); }

// Places a top-level window at the top of its group (topmost windows stay
// above), with the windows it owns above it.
void RaiseTopLevel(HWND h, int depth = 0) {
  State& s = St();
  Window* w = Get(h);
  // The depth limit ends the recursion if windows own each other in a circle.
  if (w == nullptr || depth > 16) return;
  // Taken out first, so that the position found below doesn't count the window itself.
  RemoveFrom(s.topLevels, h);
  std::size_t pos = 0;
  if ((w->exStyle & WS_EX_TOPMOST) == 0) {
    while (pos < s.topLevels.size()) {
      Window* o = Get(s.topLevels[pos]);
      // The topmost windows form an unbroken run at the front; the first other window marks where
      // a normal one goes.
      if (o == nullptr || (o->exStyle & WS_EX_TOPMOST) == 0) break;
      ++pos;
    }
  }
  s.topLevels.insert(s.topLevels.begin() + static_cast<std::ptrdiff_t>(pos), h);
  std::vector<HWND> owned;
  // Collected from the bottom up, because each raise puts its window above the one before. With A
  // above B the list is B, A, so A ends on top again.
  for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
    Window* o = Get(*it);
    if (o != nullptr && o->owner == h && *it != h) owned.push_back(*it);
  }
  for (HWND o : owned) RaiseTopLevel(o, depth + 1);
}

// Puts a window at the bottom of its group: a topmost one behind the last topmost, any other at
// the very end. Windows it owns keep their places.
void LowerTopLevel(HWND h) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr) return;
  RemoveFrom(s.topLevels, h);
  if (w->exStyle & WS_EX_TOPMOST) {
    std::size_t pos = 0;
    while (pos < s.topLevels.size()) {
      Window* o = Get(s.topLevels[pos]);
      if (o == nullptr || (o->exStyle & WS_EX_TOPMOST) == 0) break;
      ++pos;
    }
    s.topLevels.insert(s.topLevels.begin() + static_cast<std::ptrdiff_t>(pos), h);
  } else {
    s.topLevels.push_back(h);
  }
}

// The list that holds the window's z-order, front meaning top. It is a reference into live state,
// so sending a message while holding it risks a changed or dead list.
std::vector<HWND>& SiblingList(Window* w) {
  if (w->style & WS_CHILD) {
    Window* p = Get(w->parent);
    if (p != nullptr) return p->children;
  }
  return St().topLevels;
}

SIZE ClientSize(const Window* w) {
  RECT c = ClientRectIn(w);
  return SIZE{c.right - c.left, c.bottom - c.top};
}

// WM_SIZE / WM_MOVE after a change of the window's rectangle or frame.
void NotifyGeometry(HWND h, bool moved) {
  Window* w = Get(h);
  if (w == nullptr) return;
  SIZE cs = ClientSize(w);
  // Compares client sizes, not window sizes, so a scroll bar or border that appears counts as a
  // resize, and a call that changes nothing stays silent.
  bool sized = cs.cx != w->lastClientSize.cx || cs.cy != w->lastClientSize.cy;
  if (sized) {
    // Stored before the message goes out, so a handler that calls SetWindowPos is compared with
    // the new size and doesn't get this one twice.
    w->lastClientSize = cs;
    // Surfaces belong to top-level windows only. The surface is resized before WM_SIZE, so a
    // handler finds it at the new size.
    if ((w->style & WS_CHILD) == 0) ResizeSurface(w);
    Send(h, WM_SIZE, w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(cs.cx), static_cast<WORD>(cs.cy)));
  }
  // The handler may have destroyed the window, so the pointer is looked up again. The same is done
  // after other messages in this code.
  w = Get(h);
  if (w == nullptr) return;
  if (moved) {
    RECT c = ClientRectIn(w);
    // Position of the client area, not of the frame: in the parent's client coordinates for a
    // child, on the screen for a top-level window.
    int x = w->rect.left + c.left;
    int y = w->rect.top + c.top;
    // Goes through SHORT so a negative position keeps its sign in 16 bits: -5 becomes 0xFFFB.
    Send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))));
  }
}

void DestroyTree(HWND h, bool top);

}  // namespace

// Looks up a window of this process. Proxies of other processes give null, so callers can use the
// procedure, class and rectangle without checking for them.
Window* Get(HWND hwnd) {
  Window* w = GetAny(hwnd);
  if (w == nullptr || w->remote) return nullptr;
  return w;
}

// Looks up a window or a proxy. The generation check turns away a handle whose slot has been freed
// or given to another window since.
Window* GetAny(HWND hwnd) {
  std::uint32_t index, generation;
  if (!Decode(hwnd, &index, &generation)) return nullptr;
  State& s = St();
  if (index >= s.slots.size() || !s.slots[index]) return nullptr;
  if ((s.generations[index] & 0xFFF) != generation) return nullptr;
  return s.slots[index].get();
}

// Clears the flag in bit 0, which Decode would refuse. HWND_BROADCAST is an odd value and must
// pass unchanged, or it would stop being the broadcast handle.
HWND StripForm(HWND hwnd) {
  if (hwnd == HWND_BROADCAST) return hwnd;
  return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) & ~static_cast<std::uintptr_t>(1));
}

// True on any thread until the first window or timer has claimed one.
bool OnWindowThread() {
  State& s = St();
  return !s.windowThreadSet || s.windowThread == std::this_thread::get_id();
}

// The first caller's thread becomes the window thread and stays it until Shutdown clears the flag.
void NoteWindowThread() {
  State& s = St();
  if (!s.windowThreadSet) {
    s.windowThread = std::this_thread::get_id();
    s.windowThreadSet = true;
  }
}

// Deletes the window and makes its old handles stale. The generation in hwnd is not compared, so
// call this once for a live window; a second call would list the slot as free twice.
void FreeWindowSlot(HWND hwnd) {
  std::uint32_t index, generation;
  if (!Decode(hwnd, &index, &generation)) return;
  State& s = St();
  if (index >= s.slots.size()) return;
  s.slots[index].reset();
  s.generations[index] = (s.generations[index] + 1) & 0xFFF;
  // Generations run from 1 to 0xFFF and skip 0. After 4095 reuses of one slot an old handle value
  // comes round again.
  if (s.generations[index] == 0) s.generations[index] = 1;
  s.freeSlots.push_back(index);
}

// Returns a local handle for a window of another process. The same pid and handle give the same
// proxy, so handles can be compared; cls is only stored when the proxy is first made.
HWND NewRemoteProxy(int pid, std::uint64_t handle, const std::u16string& cls) {
  State& s = St();
  for (auto& w : s.slots) {
    if (w && w->remote && w->remotePid == pid && w->remoteHandle == handle) return w->handle;
  }
  auto w = std::make_unique<Window>();
  w->remote = true;
  w->remotePid = pid;
  w->remoteHandle = handle;
  w->remoteClass = cls;
  return NewSlot(std::move(w));
}

std::u16string ToU16(LPCWSTR text) {
  if (text == nullptr) return std::u16string();
  return std::u16string(text);
}

// Widths of the frame on each side, computed from the styles on each call. A 100 x 80 window with
// a border and a client edge has 2 on each side, which leaves 96 x 76.
Insets NonClientInsets(const Window* w) {
  Insets in{0, 0, 0, 0};
  // Several frame styles together still take one pixel, not one each.
  if (w->style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
    in.left = in.top = in.right = in.bottom = 1;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    in.left += 1;
    in.top += 1;
    in.right += 1;
    in.bottom += 1;
  }
  // WS_CAPTION is made of the border and dialog-frame bits, so both must be set; testing for any
  // bit would give a plain border a caption.
  if ((w->style & WS_CAPTION) == WS_CAPTION) in.top += GetSystemMetrics(SM_CYCAPTION);
  if (w->style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (w->style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

// Client area in window coordinates, from the window's top left corner.
RECT ClientRectIn(const Window* w) {
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  Insets in = NonClientInsets(w);
  RECT r{in.left, in.top, width - in.right, height - in.bottom};
  // A window smaller than its frame gets an empty client area, never a negative one: width 1 with
  // a border gives left 1 and right 1.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Screen position of the window's corner. A child's rectangle is relative to its parent's client
// area, so this and ClientOriginOnScreen call each other up the chain until a top-level window,
// whose rectangle is in screen coordinates.
POINT WindowOriginOnScreen(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->style & WS_CHILD) {
    const Window* parent = Get(w->parent);
    if (parent != nullptr) {
      POINT o = ClientOriginOnScreen(parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

POINT ClientOriginOnScreen(const Window* w) {
  POINT p = WindowOriginOnScreen(w);
  RECT c = ClientRectIn(w);
  p.x += c.left;
  p.y += c.top;
  return p;
}

// Climbs to the window that isn't a child; a top-level window gives itself. The result is null for
// an unknown handle.
HWND TopLevelOf(HWND hwnd) {
  Window* w = Get(hwnd);
  while (w != nullptr && (w->style & WS_CHILD)) {
    Window* p = Get(w->parent);
    if (p == nullptr) break;
    w = p;
  }
  return w != nullptr ? w->handle : nullptr;
}

// A window counts as its own descendant. The climb stops at the first top-level window, so owned
// windows are not descendants of their owner.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  Window* w = Get(hwnd);
  while (w != nullptr) {
    if (w->handle == ancestor) return true;
    if ((w->style & WS_CHILD) == 0) return false;
    w = Get(w->parent);
  }
  return false;
}

// Visible only if the window and its chain of parents up to the top level are shown and none is
// minimised. Being covered by another window doesn't matter here.
bool ReallyVisible(const Window* w) {
  while (w != nullptr) {
    if ((w->style & WS_VISIBLE) == 0 || w->minimized) return false;
    if ((w->style & WS_CHILD) == 0) return true;
    w = Get(w->parent);
  }
  return false;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that only touch have no overlap. They give the zero rectangle, not one with its
  // edges crossed.
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

// An empty rectangle adds nothing, so its position can't stretch the result.
RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

namespace {

// First pass of destruction: sends WM_DESTROY from the window down to its children. Slots and
// lists stay intact, so handlers can still reach the whole tree; FinishTree takes it apart
// afterwards.
void DestroyTree(HWND h, bool top) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr) return;
  if (top) {
    // Owned windows go first.
    std::vector<HWND> owned;
    // Gathered before anything is destroyed, since DestroyWindow removes entries from the list
    // being walked.
    for (HWND t : s.topLevels) {
      Window* o = Get(t);
      if (o != nullptr && o->owner == h) owned.push_back(t);
    }
    for (HWND o : owned) DestroyWindow(o);
    w = Get(h);
    if (w == nullptr) return;
  }
  Send(h, WM_DESTROY, 0, 0);
  w = Get(h);
  if (w == nullptr) return;
  // A copy, because handlers may destroy or create children during the loop.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Window* cw = Get(c);
    if (cw != nullptr && !cw->destroying) {
      // Set before the message, so a DestroyWindow call from a handler returns at once instead of
      // starting a second destruction.
      cw->destroying = true;
      // False skips the search for owned windows: owners are top-level windows, so a child has
      // none.
      DestroyTree(c, false);
    }
  }
}

// Second pass: children first, then WM_NCDESTROY for the window itself, then its traces in the
// shared state are removed and its slot is freed.
void FinishTree(HWND h) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr) return;
  // Copied because each child takes itself out of this list when it finishes.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FinishTree(c);
  w = Get(h);
  if (w == nullptr) return;
  // The last message. The handle still works here, so a procedure can free what it keeps in the
  // extra bytes or properties.
  Send(h, WM_NCDESTROY, 0, 0);
  w = Get(h);
  if (w == nullptr) return;
  if (s.ncScroll != nullptr && s.ncScroll->destroyed != nullptr) s.ncScroll->destroyed(h);
  // From here the window is taken out of timers, hot keys and input state, so nothing later finds
  // its handle there.
  RemoveWindowTimers(h);
  RemoveWindowHotKeys(h);
  ForgetInputState(h);
  Unpublish(w);
  FreeSurface(w);
  // Lowered only after the last message, so a handler can't unregister the class that is still in
  // use.
  if (w->cls != nullptr) w->cls->windows--;
  if (w->style & WS_CHILD) {
    Window* p = Get(w->parent);
    if (p != nullptr) RemoveFrom(p->children, h);
  } else {
    RemoveFrom(s.topLevels, h);
  }
  RemoveFrom(s.activationHistory, h);
  if (s.mainWindow == h) s.mainWindow = nullptr;
  if (s.taskBar == h) s.taskBar = nullptr;
  // Windows that outlive this one may still name it as owner or as the last focus; both are
  // cleared so they don't hold a stale handle.
  for (auto& o : s.slots) {
    if (o && !o->remote && o->owner == h) o->owner = nullptr;
    if (o && !o->remote && o->lastFocus == h) o->lastFocus = nullptr;
  }
  // Must come last: it deletes the window that w points to.
  FreeWindowSlot(h);
}

}  // namespace

}  // namespace wm::detail

using namespace wm::detail;

// ---------------------------------------------------------------------------
// Classes

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& s = St();
  // The number test comes first, because an atom passed as a name can't be read as a string.
  if (IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names that differ only in case are duplicates too, and system classes count as well.
  if (FindClass(wc->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Extra bytes are limited to 1024. Atoms stop before 0xFFFF, so the counter doesn't wrap to 0,
  // the value that reports failure.
  if (wc->cbWndExtra < 0 || wc->cbWndExtra > 1024 || s.nextAtom == 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto c = std::make_unique<WindowClass>();
  // The name is copied, so the caller's string may go away after the call.
  c->name = wc->lpszClassName;
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;  // the name lives in c->name
  c->wc.lpszMenuName = nullptr;
  c->atom = s.nextAtom++;
  ATOM atom = c->atom;
  s.classes.push_back(std::move(c));
  return atom;
}

namespace wm::detail {
// The window layer's own classes (taskbar, message box, menus).
ATOM RegisterSystemClass(const WNDCLASSW* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr) return 0;
  WindowClass* existing = FindClass(wc->lpszClassName);
  // Registering again is no error here: the caller gets the atom of the class that exists, even if
  // its settings differ.
  if (existing != nullptr) return existing->atom;
  ATOM atom = RegisterClassW(wc);
  // Marks the class so that Shutdown keeps it, its windows are not published and GetMainWindow
  // passes over them.
  if (atom != 0) FindClass(wc->lpszClassName)->system = true;
  return atom;
}
}  // namespace wm::detail

ATOM wm::RegisterSystemClass(const WNDCLASSW* wc) { return wm::detail::RegisterSystemClass(wc); }

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  (void)instance;
  State& s = St();
  WindowClass* c = FindClass(className);
  if (c == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows hold a plain pointer to their class, so it can't be removed while any are left.
  if (c->windows > 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [c](const auto& p) { return p.get() == c; }),
                  s.classes.end());
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc) {
  (void)instance;
  WindowClass* c = FindClass(className);
  if (c == nullptr || wc == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = c->wc;
  // Points into the class itself, so it is valid only until the class is unregistered. The menu
  // name is null, as RegisterClassW doesn't keep it.
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

// Works for proxies as well. The name is cut to max - 1 characters and terminated, and the count
// returned leaves out the terminator.
int GetClassNameW(HWND hwnd, LPWSTR buf, int max) {
  Window* w = GetAny(StripForm(hwnd));
  if (w == nullptr || buf == nullptr || max <= 0) return 0;
  const std::u16string& name = w->remote ? w->remoteClass : w->cls->name;
  int n = std::min<int>(static_cast<int>(name.size()), max - 1);
  std::memcpy(buf, name.data(), static_cast<std::size_t>(n) * sizeof(WCHAR));
  buf[n] = 0;
  return n;
}

// ---------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // The first thread to create a window or set a timer becomes the window thread.
  NoteWindowThread();
  State& s = St();
  WindowClass* cls = FindClass(className);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = nullptr;
  if (parent != nullptr) {
    // Get finds no proxies, so a window of another process can't be parent or owner.
    parentWindow = Get(StripForm(parent));
    if (parentWindow == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  if ((style & WS_CHILD) && parentWindow == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // Created hidden even when the caller asks for a visible window; ShowWindow at the end then sets
  // the bit, with its messages and activation.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  w->extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
  w->text = ToU16(windowName);
  if (style & WS_CHILD) {
    w->parent = parentWindow->handle;
    // For a child the menu argument carries its control id, which GetDlgItem looks for.
    w->id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menu));
  } else if (parentWindow != nullptr) {
    // An owner that is itself a child is replaced by its top-level window.
    w->owner = TopLevelOf(parentWindow->handle);
  }
  // With a default x the given y is ignored. The window goes to the corner of the work area, a
  // child to (0, 0).
  if (x == CW_USEDEFAULT) {
    RECT wa{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    if (style & WS_CHILD) wa = RECT{0, 0, 0, 0};
    x = wa.left;
    y = wa.top;
  }
  // A default width replaces the height too: the work area for a top-level window, zero for a
  // child.
  if (width == CW_USEDEFAULT) {
    RECT wa{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    width = (style & WS_CHILD) ? 0 : wa.right - wa.left;
    height = (style & WS_CHILD) ? 0 : wa.bottom - wa.top;
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  w->rect = RECT{x, y, x + width, y + height};
  // Kept because w gives up the window on the next line. The pointer stays good if the slot table
  // grows, since the table holds owning pointers.
  Window* raw = w.get();
  HWND h = NewSlot(std::move(w));
  if (h == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  cls->windows++;
  if (style & WS_CHILD) {
    parentWindow->children.push_back(h);  // new children go below their siblings
  } else {
    // Raising moves it to the top of its group, below the topmost windows unless it is one.
    s.topLevels.push_back(h);
    RaiseTopLevel(h);
    ResizeSurface(raw);
    EnsureProvider();
  }

  CREATESTRUCTW cs{.lpCreateParams = param, .hInstance = instance, .hMenu = menu, .hwndParent = parent,
                   .cy = height, .cx = width, .y = y, .x = x, .style = static_cast<LONG>(style), .lpszName = windowName,
                   .lpszClass = className, .dwExStyle = exStyle};
  // A zero answer cancels creation. The window hasn't had WM_CREATE, so it skips WM_DESTROY and
  // goes straight to FinishTree, which sends WM_NCDESTROY.
  if (Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    if (Get(h) != nullptr) {
      // Set so that a DestroyWindow call from the WM_NCDESTROY handler returns without doing
      // anything.
      Get(h)->destroying = true;
      FinishTree(h);
    }
    return nullptr;
  }
  if (Get(h) == nullptr) return nullptr;
  // By now the handler may have made children or owned windows, so a -1 goes through the full
  // DestroyWindow.
  if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (Get(h) == nullptr) return nullptr;
  // The first WM_SIZE and WM_MOVE come after WM_CREATE and before the window is shown.
  NotifyGeometry(h, true);
  Window* made = Get(h);
  if (made == nullptr) return nullptr;
  // Only top-level windows of ordinary classes are published.
  if ((made->style & WS_CHILD) == 0 && !made->cls->system) Publish(made);
  if (style & WS_VISIBLE) {
    ShowWindow(h, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  // Showing runs handlers too, and one of them may have destroyed the window.
  return Get(h) != nullptr ? h : nullptr;
}

// Destroys a window with its children and, for a top-level one, the windows it owns. Activation
// moves on first, then DestroyTree sends WM_DESTROY and FinishTree frees. Handles to the tree are
// stale on return.
BOOL DestroyWindow(HWND hwnd) {
  hwnd = StripForm(hwnd);
  Window* w = Get(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Already under way, perhaps from a handler further up the stack; that call finishes the work.
  if (w->destroying) return TRUE;
  w->destroying = true;
  State& s = St();
  bool top = (w->style & WS_CHILD) == 0;
  bool wasActive = top && s.active == hwnd;
  if (w->style & WS_VISIBLE) {
    if (!top) {
      // Done while the window still has its rectangle and visible bit, so the parent can repaint
      // the place it leaves.
      InvalidateParentArea(w);
    }
    w->style &= ~WS_VISIBLE;
  }
  // Passes the activation on before WM_DESTROY, so it doesn't stay with a dying window.
  if (top && s.active == hwnd) ActivateNextAfter(hwnd);
  DestroyTree(hwnd, top);
  // A handler may have activated the window again, so its handle is dropped before the slot is
  // freed.
  if (s.active == hwnd) s.active = nullptr;
  FinishTree(hwnd);
  // Second try, for when nothing was active after the handlers ran.
  if (wasActive && s.active == nullptr) ActivateNextAfter(nullptr);
  RepaintTaskBar();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  hwnd = StripForm(hwnd);
  Window* w = GetAny(hwnd);
  if (w == nullptr) return FALSE;
  // A proxy outlives the window it stands for, so the other side is asked.
  if (w->remote) return RemoteAlive(w) ? TRUE : FALSE;
  return TRUE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Long values and properties

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      // One index, two meanings: the parent of a child, the owner of a top-level window.
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
      return w->userData;
    default:
      break;
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
    // Four-byte values at the end of a small extra area.
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extra.size()) {
      LONG v;
      std::memcpy(&v, w->extra.data() + index, sizeof v);
      return v;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LONG_PTR v;
  // Copied bytewise because index need not be aligned.
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Read before any change, as it is the return value. A real old value of 0 looks the same as a
  // failure; only the last error tells them apart.
  LONG_PTR old = GetWindowLongPtrW(h, index);
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT:
      // Changes the owner of a top-level window. For a child the call does nothing; SetParent is
      // the way to move it.
      if ((w->style & WS_CHILD) == 0) w->owner = TopLevelOf(reinterpret_cast<HWND>(value));
      return old;
    case GWL_ID:
      w->id = static_cast<int>(value);
      return old;
    case GWL_USERDATA:
      w->userData = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // Passed to both style messages. The handler of WM_STYLECHANGING may edit newStyle, and the
      // edited value is the one applied.
      struct Change {
        DWORD oldStyle;
        DWORD newStyle;
      } change{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      Send(h, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      w = Get(h);
      if (w == nullptr) return old;
      if (index == GWL_STYLE) {
        // These two bits keep their present state. WS_CHILD decides which list the window is in,
        // and WS_VISIBLE changes through ShowWindow; flipping either here would leave lists, focus
        // and activation out of step.
        DWORD keep = w->style & (WS_VISIBLE | WS_CHILD);
        w->style = (change.newStyle & ~(WS_VISIBLE | WS_CHILD)) | keep;
      } else {
        w->exStyle = change.newStyle;
      }
      // The frame will be painted again, but the changed client size isn't announced here; for
      // that the caller uses SetWindowPos with SWP_FRAMECHANGED.
      w->ncDirty = true;
      Send(h, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      return old;
    }
    default:
      break;
  }
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  // Mirrors the read: near the end of the extra area only the low 4 bytes are stored.
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extra.size()) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, sizeof v);
    return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  LONG_PTR v = value;
  // Styles are bit sets. Going through DWORD keeps WS_POPUP, the top bit, from filling the upper
  // half of a 64-bit value with ones.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) v = static_cast<LONG_PTR>(static_cast<DWORD>(value));
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

// Stores the value under a copy of the name and replaces an earlier one. The window never frees
// the value, so its owner must take it back before the window goes.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || name == nullptr || IS_INTRESOURCE(name)) return FALSE;
  w->props[name] = data;
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  auto it = w->props.find(name);
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  Window* w = Get(StripForm(hwnd));
  // Atoms are refused as property names, since the table is keyed by text.
  if (w == nullptr || name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  auto it = w->props.find(name);
  if (it == w->props.end()) return nullptr;
  HANDLE v = it->second;
  w->props.erase(it);
  return v;
}

// ---------------------------------------------------------------------------
// Relations

HWND GetParent(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) return nullptr;
  // A top-level window reports its owner, so the result doesn't prove that the window is a child.
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  Window* p = Get(StripForm(parent));
  // Refuses a parent that is the window itself or lies below it, which would close a circle that
  // the climbing loops never leave.
  if (w == nullptr || (w->style & WS_CHILD) == 0 || p == nullptr || IsDescendant(h, p->handle)) return nullptr;
  HWND old = w->parent;
  // The same parent changes nothing, not even the z-order.
  if (old == p->handle) return old;
  // Must run before the move, while the window still belongs to the old parent.
  InvalidateParentArea(w);
  Window* op = Get(old);
  if (op != nullptr) RemoveFrom(op->children, h);
  w->parent = p->handle;
  // Goes to the top of its new siblings, whereas a newly created child goes to the bottom.
  p->children.insert(p->children.begin(), h);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // A child has no owner; its parent comes from GetParent.
  if (relation == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : w->owner;
  // The remaining relations are places in the z-order list, where next means one lower and
  // previous one higher.
  std::vector<HWND>& list = SiblingList(w);
  auto it = std::find(list.begin(), list.end(), h);
  if (it == list.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return (it + 1) == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == list.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

// There is no desktop window. Null fits MapWindowPoints, which reads it as the screen.
HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  HWND p = StripForm(parent);
  HWND h = StripForm(hwnd);
  // IsDescendant counts a window as its own descendant, so that case is ruled out here.
  if (p == h || Get(p) == nullptr) return FALSE;
  return IsDescendant(p, h) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = Get(StripForm(parent));
  if (p == nullptr) return nullptr;
  // Looks at direct children only, from the top down, so of two with the same id the upper one is
  // found.
  for (HWND c : p->children) {
    Window* w = Get(c);
    if (w != nullptr && w->id == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || (w->style & WS_CHILD) == 0) return 0;
  return w->id;
}

LRESULT SendDlgItemMessageW(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(parent, id);
  if (item == nullptr) return 0;
  return SendMessageW(item, msg, wParam, lParam);
}

BOOL SetDlgItemTextW(HWND parent, int id, LPCWSTR text) {
  HWND item = GetDlgItem(parent, id);
  if (item == nullptr) return FALSE;
  return SetWindowTextW(item, text);
}

UINT GetDlgItemTextW(HWND parent, int id, LPWSTR buf, int max) {
  HWND item = GetDlgItem(parent, id);
  if (item == nullptr) {
    // Leaves the caller an empty string instead of whatever the buffer held.
    if (buf != nullptr && max > 0) buf[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buf, max));
}

// Searches this process from the top of the z-order, then the published windows of others. A null
// class or title matches anything; the class ignores case, the title must match exactly.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  State& s = St();
  for (HWND t : s.topLevels) {
    Window* w = Get(t);
    // A window being destroyed is still in the list but must not be handed out.
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr) {
      if (IS_INTRESOURCE(className)) {
        if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className))) continue;
      } else if (_wcsicmp(w->cls->name.c_str(), className) != 0) {
        continue;
      }
    }
    if (windowName != nullptr && w->text != windowName) continue;
    return t;
  }
  // Atoms are numbered by this process, so they mean nothing to another one.
  if (className != nullptr && IS_INTRESOURCE(className)) return nullptr;
  std::u16string cls = ToU16(className);
  std::u16string title = ToU16(windowName);
  return FindRemoteWindow(className != nullptr ? &cls : nullptr, windowName != nullptr ? &title : nullptr);
}

// ---------------------------------------------------------------------------
// Text

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  HWND h = StripForm(hwnd);
  if (Get(h) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  static const WCHAR kEmpty[1] = {0};
  // Goes through the window procedure, so a control can keep its text its own way. Null is
  // replaced by an empty string, so handlers get a pointer they can read.
  return static_cast<BOOL>(SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : kEmpty)));
}

int GetWindowTextW(HWND hwnd, LPWSTR buf, int max) {
  HWND h = StripForm(hwnd);
  if (buf == nullptr || max <= 0) return 0;
  // Terminated first, so the buffer holds a valid string if the window is unknown or its procedure
  // doesn't answer.
  buf[0] = 0;
  if (Get(h) == nullptr) return 0;
  return static_cast<int>(SendMessageW(h, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthW(HWND hwnd) {
  HWND h = StripForm(hwnd);
  if (Get(h) == nullptr) return 0;
  return static_cast<int>(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------------------
// Position, size and visibility

BOOL ShowWindow(HWND hwnd, int command) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return FALSE;
  State& s = St();
  // A minimised window counts as hidden here, so restoring one returns FALSE.
  bool wasVisible = (w->style & WS_VISIBLE) != 0 && !w->minimized;
  bool top = (w->style & WS_CHILD) == 0;
  switch (command) {
    case SW_HIDE: {
      if ((w->style & WS_VISIBLE) == 0) return FALSE;
      // Sent while the window is still visible; the bit goes afterwards, as the handler may
      // destroy the window.
      Send(h, WM_SHOWWINDOW, FALSE, 0);
      w = Get(h);
      if (w == nullptr) return TRUE;
      if (!top) InvalidateParentArea(w);
      w->style &= ~WS_VISIBLE;
      // The focus can't stay inside a hidden window. A top-level window remembers where it was
      // before it is cleared.
      if (s.focus != nullptr && IsDescendant(h, s.focus)) {
        if (top) {
          w->lastFocus = s.focus;
        }
        SetFocus(nullptr);
      }
      if (top && s.active == h) ActivateNextAfter(h);
      RepaintTaskBar();
      return TRUE;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      // Only top-level windows can be minimised; for a child the call changes nothing.
      if (!top) return wasVisible;
      if (w->minimized) return wasVisible;
      w->minimized = true;
      // A minimised window counts as shown in its style, and ReallyVisible looks at the minimized
      // flag as well. Minimising a hidden window therefore makes it a minimised one, not a hidden
      // one.
      w->style |= WS_VISIBLE;
      if (s.focus != nullptr && IsDescendant(h, s.focus)) w->lastFocus = s.focus;
      if (s.active == h) ActivateNextAfter(h);
      w = Get(h);
      if (w == nullptr) return wasVisible;
      // Sent to the back, so it isn't the first choice of searches that run from the top.
      LowerTopLevel(h);
      RECT c = ClientRectIn(w);
      Send(h, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
      RepaintTaskBar();
      return wasVisible;
    }
    default: {
      // Activation needs a top-level window, a command that doesn't forbid it and a window that
      // allows it.
      bool activate = top && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                      (w->exStyle & WS_EX_NOACTIVATE) == 0;
      bool restored = false;
      // Cleared before any message, so handlers already see the window as restored.
      if (w->minimized) {
        w->minimized = false;
        restored = true;
      }
      if ((w->style & WS_VISIBLE) == 0) {
        Send(h, WM_SHOWWINDOW, TRUE, 0);
        w = Get(h);
        if (w == nullptr) return FALSE;
        w->style |= WS_VISIBLE;
        w->ncDirty = true;
        InvalidateRect(h, nullptr, TRUE);
      }
      if (restored) {
        RECT c = ClientRectIn(w);
        // The client size may equal the last one reported, which NotifyGeometry would pass over,
        // so the message is sent directly.
        Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
        InvalidateRect(h, nullptr, TRUE);
      }
      if (top && Get(h) != nullptr) {
        if (activate) {
          ActivateWindow(h, WA_ACTIVE);
        } else if (restored || !wasVisible) {
          // Reached for a window with WS_EX_NOACTIVATE shown by a plain command: it rises without
          // becoming active. The two no-activate commands leave the z-order alone.
          if (command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) RaiseTopLevel(h);
        }
      }
      RepaintTaskBar();
      return wasVisible;
    }
  }
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  return (w != nullptr && ReallyVisible(w)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  return (w != nullptr && w->minimized) ? TRUE : FALSE;
}

// Works in a fixed order: rectangle, z-order, repaint marks, size and move messages, then showing
// or hiding. Callers such as MoveWindow only choose the flags.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool top = (w->style & WS_CHILD) == 0;
  RECT old = w->rect;
  RECT r = old;
  if ((flags & SWP_NOMOVE) == 0) {
    // A move keeps the size: the far edges are computed from the old width and height before left
    // and top change.
    r.right = x + (r.right - r.left);
    r.bottom = y + (r.bottom - r.top);
    r.left = x;
    r.top = y;
  }
  if ((flags & SWP_NOSIZE) == 0) {
    // A negative size becomes 0, as in CreateWindowExW.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
  // Must come before the new rectangle is stored, because the area to repaint in the parent is the
  // old one.
  if ((moved || sized) && !top && (w->style & WS_VISIBLE)) InvalidateParentArea(w);
  w->rect = r;
  if ((flags & SWP_NOZORDER) == 0) {
    if (top) {
      if (insertAfter == HWND_TOPMOST) {
        // The bit is set before raising, since RaiseTopLevel reads it to choose the group.
        w->exStyle |= WS_EX_TOPMOST;
        RaiseTopLevel(h);
      } else if (insertAfter == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
        RaiseTopLevel(h);
      } else if (insertAfter == HWND_TOP) {
        RaiseTopLevel(h);
      } else if (insertAfter == HWND_BOTTOM) {
        LowerTopLevel(h);
      } else if (Get(insertAfter) != nullptr && Get(insertAfter) != w) {
        State& s = St();
        RemoveFrom(s.topLevels, h);
        auto it = std::find(s.topLevels.begin(), s.topLevels.end(), insertAfter);
        // Directly below insertAfter. If that isn't a top-level window, this one goes to the
        // bottom.
        s.topLevels.insert(it == s.topLevels.end() ? it : it + 1, h);
      }
    } else {
      std::vector<HWND>& list = SiblingList(w);
      RemoveFrom(list, h);
      if (insertAfter == HWND_BOTTOM) {
        list.push_back(h);
      } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // Children have no topmost group, so the topmost values simply mean the top.
        list.insert(list.begin(), h);
      } else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        // Below the named sibling, or on top if the handle isn't a sibling.
        list.insert(it == list.end() ? list.begin() : it + 1, h);
      }
      InvalidateRect(h, nullptr, TRUE);
    }
  }
  if (flags & SWP_FRAMECHANGED) w->ncDirty = true;
  if ((moved || sized || (flags & SWP_FRAMECHANGED)) && (flags & SWP_NOREDRAW) == 0) {
    w->ncDirty = true;
    // A top-level window that only moves keeps its contents, as it has a surface of its own. A
    // child draws at its place within the top-level window and must be painted again.
    if (sized || (flags & SWP_FRAMECHANGED) || !top) InvalidateRect(h, nullptr, TRUE);
  }
  // Sent even with SWP_NOREDRAW: that flag holds back painting, not the messages.
  NotifyGeometry(h, moved);
  if (Get(h) == nullptr) return TRUE;
  // Shown last, so it first appears in its new place and size.
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // Keeps the z-order, so the null insertAfter is never looked at.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || rect == nullptr) return FALSE;
  POINT o = WindowOriginOnScreen(w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || rect == nullptr) return FALSE;
  // The client area measures from its own corner, so only its size is of use here.
  RECT c = ClientRectIn(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || point == nullptr) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || point == nullptr) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// Moves points from one client area to another; null stands for the screen. An unknown window
// gives 0 and leaves the points alone, but 0 is also the answer when both origins coincide.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from != nullptr) {
    Window* w = Get(StripForm(from));
    if (w == nullptr) return 0;
    a = ClientOriginOnScreen(w);
  }
  if (to != nullptr) {
    Window* w = Get(StripForm(to));
    if (w == nullptr) return 0;
    b = ClientOriginOnScreen(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is packed like a message parameter, dx low and dy high. From (24, 36) to (11, 21)
  // the shift is (13, 15), which gives 0x000F000D.
  return static_cast<int>(static_cast<WORD>(static_cast<SHORT>(dx))) |
         (static_cast<int>(static_cast<WORD>(static_cast<SHORT>(dy))) << 16);
}

namespace wm::detail {

// The deepest visible child under a point of w's client area (skipping
// disabled children), or w itself.
HWND DeepestChildAt(HWND hwnd, POINT clientPoint) {
  Window* w = Get(hwnd);
  if (w == nullptr) return nullptr;
  // Children run from the top down, so the first one that contains the point covers the rest.
  for (HWND c : w->children) {
    Window* cw = Get(c);
    if (cw == nullptr || (cw->style & WS_VISIBLE) == 0) continue;
    POINT p{clientPoint.x, clientPoint.y};
    if (p.x < cw->rect.left || p.x >= cw->rect.right || p.y < cw->rect.top || p.y >= cw->rect.bottom) continue;
    // The parent answers for a disabled child; siblings underneath it are not tried.
    if (cw->style & WS_DISABLED) return hwnd;
    RECT cr = ClientRectIn(cw);
    POINT inner{p.x - cw->rect.left - cr.left, p.y - cw->rect.top - cr.top};
    // The point is on the child's border, caption or scroll bar, so the child itself is hit and
    // not something inside it.
    if (inner.x < 0 || inner.y < 0 || inner.x >= cr.right - cr.left || inner.y >= cr.bottom - cr.top) return c;
    // The point has been shifted into the child's client coordinates, which its children's
    // rectangles use.
    return DeepestChildAt(c, inner);
  }
  return hwnd;
}

// Takes the uppermost shown window at the point. The right and bottom edges are outside, so
// windows that touch never both claim a pixel.
HWND TopLevelAt(POINT screenPoint) {
  for (HWND t : St().topLevels) {
    Window* w = Get(t);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 || w->minimized) continue;
    if (screenPoint.x >= w->rect.left && screenPoint.x < w->rect.right && screenPoint.y >= w->rect.top &&
        screenPoint.y < w->rect.bottom)
      return t;
  }
  return nullptr;
}

}  // namespace wm::detail

HWND WindowFromPoint(POINT point) {
  HWND t = TopLevelAt(point);
  if (t == nullptr) return nullptr;
  Window* w = Get(t);
  POINT o = ClientOriginOnScreen(w);
  RECT c = ClientRectIn(w);
  POINT p{point.x - o.x, point.y - o.y};
  // A hit on the frame belongs to the top-level window; its children lie within the client area
  // only.
  if (p.x < 0 || p.y < 0 || p.x >= c.right - c.left || p.y >= c.bottom - c.top) return t;
  return DeepestChildAt(t, p);
}

// Unlike WindowFromPoint it looks one level down and also finds hidden and disabled children. A
// point outside the client area gives null, one over no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* w = Get(StripForm(parent));
  if (w == nullptr) return nullptr;
  RECT c = ClientRectIn(w);
  if (clientPoint.x < 0 || clientPoint.y < 0 || clientPoint.x >= c.right - c.left || clientPoint.y >= c.bottom - c.top)
    return nullptr;
  for (HWND ch : w->children) {
    Window* cw = Get(ch);
    if (cw == nullptr) continue;
    if (clientPoint.x >= cw->rect.left && clientPoint.x < cw->rect.right && clientPoint.y >= cw->rect.top &&
        clientPoint.y < cw->rect.bottom)
      return ch;
  }
  return w->handle;
}

// Returns whether the window was disabled before. WM_ENABLE is sent only on a real change, after
// the style bit has changed.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(h, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    State& s = St();
    // A disabled window must not keep input, so focus and capture are released if they are
    // anywhere in its tree, before WM_ENABLE is sent.
    if (s.focus != nullptr && IsDescendant(h, s.focus)) SetFocus(nullptr);
    if (s.capture != nullptr && IsDescendant(h, s.capture)) ReleaseCapture();
    Send(h, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  // Looks at the window's own bit only; a child of a disabled parent still counts as enabled.
  return (w != nullptr && (w->style & WS_DISABLED) == 0) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Rectangles

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (r == nullptr) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return FALSE;
  *dst = *src;
  return TRUE;
}

// A null pointer counts as empty, as does a rectangle with crossed edges.
BOOL IsRectEmpty(const RECT* r) { return (r == nullptr || Empty(*r)) ? TRUE : FALSE; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  // Compares the edges, so two empty rectangles in different places are not equal.
  return (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* r, POINT p) {
  if (r == nullptr) return FALSE;
  // Left and top are inside, right and bottom are not: (0, 0, 10, 10) holds x from 0 to 9.
  return (p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom) ? TRUE : FALSE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Each edge moves by dx or dy, so the width grows by twice dx; negative values shrink it, and
// nothing stops the edges from crossing.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  *dst = Intersect(*a, *b);
  // The result is written even without an overlap, as the zero rectangle. dst may be one of the
  // inputs, since the overlap is worked out first.
  return Empty(*dst) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  *dst = Union(*a, *b);
  // Only when both inputs are empty; their leftover edges are replaced by zeros.
  if (Empty(*dst)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// State views

namespace wm {

void SetMainWindow(HWND hwnd) { St().mainWindow = StripForm(hwnd); }

HWND GetMainWindow() {
  State& s = St();
  // The window named by SetMainWindow is used while it exists. Otherwise the uppermost shown
  // window with no owner and no system class stands in for it.
  if (Get(s.mainWindow) != nullptr) return s.mainWindow;
  for (HWND t : s.topLevels) {
    Window* w = Get(t);
    if (w == nullptr || w->cls->system || w->owner != nullptr || (w->style & WS_VISIBLE) == 0) continue;
    return t;
  }
  return nullptr;
}

// A copy, so callers can walk it while windows come and go.
std::vector<HWND> GetTopLevelWindows() { return St().topLevels; }

std::u16string GetWindowTitle(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  // Reads the stored text without sending WM_GETTEXT, so no window procedure runs.
  return w == nullptr ? std::u16string() : w->text;
}

std::u16string GetClassName(HWND hwnd) {
  Window* w = GetAny(StripForm(hwnd));
  if (w == nullptr) return std::u16string();
  return w->remote ? w->remoteClass : w->cls->name;
}

// Returns the shared state to a fresh start, so the window layer can be used again in the same
// process. Windows go first, while classes, menus and the queue that their handlers may use still
// exist.
void Shutdown() {
  State& s = St();
  // A copy, since destroying changes the list. A window that went with its owner is just an
  // unknown handle by its turn.
  std::vector<HWND> tops = s.topLevels;
  for (HWND t : tops) DestroyWindow(t);
  // Windows left over (children whose parents went first) and proxies.
  for (std::size_t i = 0; i < s.slots.size(); ++i) {
    if (s.slots[i]) {
      HWND h = s.slots[i]->handle;
      // Slots are freed here without messages. Proxies are local records with no surface to free.
      if (!s.slots[i]->remote) FreeSurface(s.slots[i].get());
      FreeWindowSlot(h);
    }
  }
  s.topLevels.clear();
  s.activationHistory.clear();
  s.active = s.focus = s.capture = s.mainWindow = s.taskBar = nullptr;
  DestroyAllTimersAndHotKeys();
  DestroyAllMenus();
  // System classes stay registered, so their atoms remain good.
  s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [](const auto& c) { return !c->system; }),
                  s.classes.end());
  // Slots freed directly above didn't lower these counts.
  for (auto& c : s.classes) c->windows = 0;
  ClearQueue();
  s.leftDown = s.rightDown = false;
  s.lastClickWindow = nullptr;
  std::fill(std::begin(s.keyDown), std::end(s.keyDown), 0);
  std::fill(std::begin(s.keyTakenByHotKey), std::end(s.keyTakenByHotKey), false);
  // Lets another thread become the window thread next time.
  s.windowThreadSet = false;
  s.menuTracking = false;
  s.menuEndRequested = false;
  s.idleHandler = nullptr;
}

}  // namespace wm
