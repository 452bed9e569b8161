// The stored places of the live-graph windows of the advanced and force-platform tests and of the
// windows of their curve analysis. Resetting writes each value as empty text, which the owning
// window reads as 0 and replaces by its default place.
#pragma once
#include <QString>
#include <QStringList>

namespace kinovar {

enum class WindowPlaces { AdvancedTest, AdvancedReport, ForcePlatformTest, ForcePlatformReport };

// The settings subkey and the value names, in the order they are written.
QString windowPlacesKey(WindowPlaces places);
QStringList windowPlaceNames(WindowPlaces places);

void resetWindowPlaces(WindowPlaces places);

}  // namespace kinovar
