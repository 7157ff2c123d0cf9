// Test main of the GPS tests: the program's resources are registered.
#include <gtest/gtest.h>

#include "res/app_resources.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RegisterAppResources();
  return RUN_ALL_TESTS();
}
