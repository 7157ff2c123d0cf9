// Test main of routing: the program's resources are registered and message
// boxes are recorded instead of shown.
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "res/app_resources.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RegisterAppResources();
  SetMessageBoxHook(test_support::RecordingMessageBox);
  return RUN_ALL_TESTS();
}
