/*
 * Maps each group of stored window places to its settings subkey and to the value names it holds,
 * and resets a group by writing empty text under each of those names. The two test groups name
 * four corners for each live-graph window. Both report groups share the same forty names for ten
 * graph windows and are kept apart only by their subkeys.
 */
#include "setup/window_positions.h"

#include "platform/settings_store.h"

namespace kinovar {

namespace {

// Four corners per live-graph window: <name>PosX1, PosY1, PosX2, PosY2.
QStringList rectangles(std::initializer_list<const char*> windows) {
  QStringList names;
  for (const char* window : windows)
    for (const char* corner : {"PosX1", "PosY1", "PosX2", "PosY2"})
      names << QString::fromLatin1(window) + QString::fromLatin1(corner);
  return names;
}

// X, Y, W, H of each of the ten graph windows: WPosX1, WPosY1, WPosW1, WPosH1, WPosX2, ...
QStringList graphWindows() {
  QStringList names;
  // Windows 1 to 10 give WPosX1, WPosY1, WPosW1, WPosH1, then WPosX2 and so on: 40 names in all.
  for (int window = 1; window <= 10; ++window)
    for (const char* part : {"WPosX", "WPosY", "WPosW", "WPosH"})
      names << QString::fromLatin1(part) + QString::number(window);
  return names;
}

}  // namespace

QString windowPlacesKey(WindowPlaces places) {
  switch (places) {
    case WindowPlaces::AdvancedTest: return QStringLiteral("AdvancedSetup");
    case WindowPlaces::AdvancedReport: return QStringLiteral("Advanced");
    case WindowPlaces::ForcePlatformTest: return QStringLiteral("ForcePlateSetup");
    case WindowPlaces::ForcePlatformReport: return QStringLiteral("ForcePlateGraph");
  }
  return {};
}

QStringList windowPlaceNames(WindowPlaces places) {
  switch (places) {
    case WindowPlaces::AdvancedTest:
      // Eight windows with four corners each make 32 names, starting with F1PosX1.
      return rectangles({"F1", "F2", "Vel", "ANG1", "ANG2", "Loadtrace", "Gtrace", "EMGs"});
    case WindowPlaces::ForcePlatformTest:
      return rectangles({"F1", "ANG1", "ANG2", "Platform", "EMGs", "Sway"});
    case WindowPlaces::AdvancedReport:
    case WindowPlaces::ForcePlatformReport:
      return graphWindows();
  }
  // This is reached only for a value outside the enum. The list is then empty, and
  // resetWindowPlaces writes nothing.
  return {};
}

void resetWindowPlaces(WindowPlaces places) {
  const QString key = windowPlacesKey(places);
  for (const QString& name : windowPlaceNames(places)) SettingsStore::writeText(key, name, QString());
}

}  // namespace kinovar
