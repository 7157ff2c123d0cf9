// Helpers shared by the core tests: the message boxes shown, as recorded by
// the hook that the test main installs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/message_box.h"
#include "platform/text/utf.h"

namespace test_support {

struct ShownBox {
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  HWND owner = nullptr;

  // UTF-8 forms for readable failure messages.
  std::string Text() const { return Utf16ToUtf8(text); }
  std::string Caption() const { return Utf16ToUtf8(caption); }
};

// Every box shown since the last Clear, oldest first.
inline std::vector<ShownBox>& ShownBoxes() {
  static std::vector<ShownBox> boxes;
  return boxes;
}

// The answer the hook gives; 0 means the box's default button.
inline int& BoxAnswer() {
  static int answer = 0;
  return answer;
}

inline int RecordingMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  ShownBox box;
  box.text = text != nullptr ? text : u"";
  box.caption = caption != nullptr ? caption : u"";
  box.type = type;
  box.owner = owner;
  ShownBoxes().push_back(box);
  return BoxAnswer() != 0 ? BoxAnswer() : DefaultMessageBoxResult(type);
}

// A fixture that starts with no boxes recorded and the default answer.
class BoxTest : public testing::Test {
 protected:
  void SetUp() override {
    ShownBoxes().clear();
    BoxAnswer() = 0;
  }
};

}  // namespace test_support
