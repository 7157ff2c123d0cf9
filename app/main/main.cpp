// The program: the one application object, the display, then the run.
#include "app/quor_app.h"
#include "platform/display/display.h"

CQuorApp theApp;

int main(int argc, char** argv) {
  if (display::Open() != 0) return 1;
  const int code = AfxWinMain(argc, argv);
  display::Close();
  return code;
}
