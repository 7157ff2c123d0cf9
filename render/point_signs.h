// Point signs: the sign vocabulary (kinds, codes and names) and the two
// process-wide sets of sign bitmaps (set 0 the sign pictures, set 1 the
// manoeuvre pictures of the guidance boxes).
//
// Sign codes as records store them: 0 no sign, 1 circle, 2 flag, 1024..1106
// the bitmaps of set 0 (code 1024 + i shows bitmap i). A kind is a sign's
// position in the dialogs' lists: kinds 0, 1, 2 are the codes 0, 1, 2 and
// kind k = 3..85 is code k + 1021.
#pragma once

#include "core/arrays.h"
#include "core/resstring.h"
#include "platform/gdi/wingdi.h"

inline constexpr int kFirstSignCode = 1024;
inline constexpr int kSignCodeEnd = 1108;  // codes below are sign commands
inline constexpr int kSignKindCount = 86;  // kinds 0..85
inline constexpr int kSignBitmapFirstId = 207;
inline constexpr int kSignBitmapCount = 83;
inline constexpr int kManoeuvreFirstId = 530;
inline constexpr int kManoeuvreCount = 7;

// Kinds 0, 1, 2 give 0, 1, 2; 3..85 give kind + 1021; anything else 0.
int SignKindToCommand(int kind);
// Codes 0, 1, 2 give 0, 1, 2; 1024..1107 give code - 1021; anything else 0.
int CommandToSignKind(int code);
// 1024 <= code < 1108.
bool IsSignCommand(int code);
// 3 plus the number of bitmaps of set 0 (3 while it is not loaded).
int GetSignKindCount();
// The string resource of a kind's name: 41300 kind 0, 41301 kind 1, 41302
// kind 2, 41301 + k for k = 3..85, 41300 for anything else.
unsigned GetSignKindNameId(int kind);
// Loads the kind's name into text and returns it.
const WCHAR* GetSignKindName(int kind, ResString* text);

// One picture of a set.
class SignImage {
 public:
  virtual HBITMAP GetHandle() { return nullptr; }
  virtual ~SignImage() = default;
};

class SignBitmap : public SignImage {
 public:
  SignBitmap() = default;
  SignBitmap(const SignBitmap&) = delete;
  SignBitmap& operator=(const SignBitmap&) = delete;
  ~SignBitmap() override;

  HBITMAP GetHandle() override { return bitmap_; }
  // Frees the bitmap, then loads bitmap resource id, stretched to the screen
  // percentages when either is not 100, and records its size; 0, or -1 when
  // nothing could be loaded (the object stays empty).
  int Load(int id);
  void Free();
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// An owning array of sign bitmaps. A published set is unpublished when it is
// destroyed.
class SignSet : public PtrArray<SignBitmap> {
 public:
  ~SignSet() override;
};

// Clears published set setNumber (0 or 1), then fills the array with n
// bitmaps from resource firstId on; on success publishes it (other set
// numbers publish nothing) and returns 0. A failing bitmap empties the array
// and gives -1. n below 1 publishes the empty array.
int LoadSignBitmapSet(SignSet* set, int firstId, int n, int setNumber);
// Published set 0 or 1, or none.
SignSet* GetSignSet(int setNumber);
// The bitmap of sign code 1024..1107 in set 0, or none.
HBITMAP GetSignBitmap(int code);
// 0 and the bitmap's size (either pointer may be null), or -1 without a
// bitmap or a readable size.
int GetSignBitmapSize(int code, int* width, int* height);
// Published set 1, or none.
SignSet* GetManoeuvreSet();
// The manoeuvre picture of a turn class: -1 -> 0 straight on, 0 -> 2, 1 -> 4,
// 2 -> 6, 3 -> 1, 4 -> 3, 5 -> 5; any other class 0.
int ManoeuvrePictureIndex(int turnClass);
