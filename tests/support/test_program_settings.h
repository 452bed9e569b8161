// The program's settings as the tests of a family's logic hand them to it, without the shell: the
// load unit a test sets, and the side names in English or as a test's own translation gives them.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "trials/program_settings.h"

namespace kinovar::testing {

struct TestProgramSettings {
  // GLO:LOADUNIT: 2 pounds, anything else kilograms.
  int16_t loadUnit = 0;
  // Translates the side names; empty: English.
  std::function<QString(const QString&)> translate;

  // What the logic reads, through this object, which must outlive it.
  trials::ProgramSettings settings() {
    return {.loadUnit = [this] { return loadUnit; },
            .sideName = [this](int code) {
              static const std::array<const char*, 3> sides = {"Both", "Left", "Right"};
              if (code < 1 || code > 3) return QString();
              const QString side = QString::fromLatin1(sides[code - 1]);
              return translate ? translate(side) : side;
            }};
  }
};

}  // namespace kinovar::testing
