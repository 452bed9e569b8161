// Every push button of a test window acts through KitWindow::act(), which reads what waited in the
// port before the button's handler runs (testkit::button() routes a kit window's buttons there). A
// test window that connects a button's click to its handler by itself would let that handler act
// on the state from before the unit's last bytes were read: this check names such a connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/source_statements.h"

namespace {

TEST(OperatorActionRoad, EveryButtonOfATestWindowActsThroughTheKitWindow) {
  const std::filesystem::path source(KINOVAR_SOURCE_DIR);
  ASSERT_TRUE(std::filesystem::exists(source / "testkit" / "window_controls.cpp"));
  // A click connected to the window itself (`this`) with a handler that does not go through act().
  const std::regex bypass(R"(connect\s*\([^;]*&Q(Push|Abstract|Tool)Button::clicked\s*,\s*this\s*,(?![^;]*\bact\())");
  std::vector<std::string> found;
  for (const std::string& statement :
       // The road itself; and the force platform's START and Zero plate, which act at once: the
       // platform's recording is played from its START on.
       kinovar::testing::statementsMatching(source, bypass,
                                            {"testkit/window_controls.cpp", "jump_windows/jump_window_build.cpp"})) {
    for (const char* folder : {"field_windows/", "jump_windows/", "load_windows/", "multichannel_windows/", "testkit/"})
      if (statement.rfind(folder, 0) == 0) found.push_back(statement);
  }
  EXPECT_TRUE(found.empty()) << "a test window's button acts without reading what waited: " << ::testing::PrintToString(found);
}

}  // namespace
