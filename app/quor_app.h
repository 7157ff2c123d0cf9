// The application object: start-up (splash, single instance, profile,
// device flags, the document template, the shell command), shut-down and
// the about box.
#pragma once

#include <cstdint>

#include "platform/fw/cmd_target.h"
#include "platform/fw/win_app.h"
#include "platform/text/wintypes.h"

class CWnd;
class SplashPicture;

// Window class and mutex name of the running copy.
inline constexpr const WCHAR* kInstanceName = u"brel24_06_1999";

// Makes sure one copy runs. name names the mutex and the searched window
// class; windowName may be null. found is set to 1 when another copy was
// found and brought to the front. 0, or kSingleInstanceFailed (0x80004005) when the
// mutex cannot be made or no running copy could be found in five attempts.
inline constexpr std::int32_t kSingleInstanceFailed = static_cast<std::int32_t>(0x80004005u);
std::int32_t SingleInstance(const WCHAR* name, const WCHAR* windowName, int* found);
// Closes the mutex the first instance holds (tests).
void ReleaseSingleInstance();

class CQuorApp : public CWinApp {
 public:
  CQuorApp();
  ~CQuorApp() override;

  // Registers the resources and the engine factories.
  BOOL InitApplication() override;
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG count) override;

  // The splash of resource 541 (made once; a second call only activates
  // it). parent may be null.
  void ShowSplash(CWnd* parent);
  void HideSplash();

  // ID_APP_ABOUT.
  void OnAppAbout();
  void OnUpdateAppAbout(CCmdUI* ui);

  int GetSmallScreen() const { return smallScreen_; }
  int GetOsMajor() const { return osMajor_; }
  SplashPicture* GetSplash() const { return splash_; }

  // The start-up body without the splash: 0 when start-up ends.
  BOOL StartUp();
  // Step 3 of the start-up: the two device flags from the system version
  // and the screen width.
  void ReadDeviceFlags();

  const CommandTable* GetCommandTable() const override;

 private:
  SplashPicture* splash_ = nullptr;
  int smallScreen_ = 0;
  int osMajor_ = 0;
};

// The running application object, or none.
CQuorApp* GetQuorApp();

