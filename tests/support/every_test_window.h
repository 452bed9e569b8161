// Every live test window, provided by its procedure name as the program's menu provides it, for
// tests that walk all of them.
#pragma once

#include "field_windows/reaction_test_window.h"
#include "field_windows/shuttle_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/spin_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "jump_windows/jump_test_window.h"
#include "load_windows/load_test_window.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/platform_test_window.h"
#include "multichannel_windows/rehab_test_window.h"

namespace kinovar::testing {

inline void provideEveryTestWindow() {
  jump_windows::provideJumpWindows();
  load_windows::provideLoadWindows();
  multichannel_windows::provideAdvancedWindows();
  multichannel_windows::providePlatformWindow();
  multichannel_windows::provideRehabWindow();
  field_windows::provideFieldWindows();
  field_windows::provideSpinWindows();
  field_windows::provideTappingWindows();
  field_windows::provideShuttleWindow();
  field_windows::provideReactionWindow();
}

}  // namespace kinovar::testing
