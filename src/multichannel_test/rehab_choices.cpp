/*
 * Holds the fixed list of test types the rehab window offers, in the order shown, and hands it out
 * as a span over static storage.
 */
#include "multichannel_test/rehab_choices.h"

#include <array>

#include "platform/shown_text.h"

namespace kinovar::multichannel_test {
namespace {

// Only the dynamic type has variants, so it takes two entries and the isometric type one, with
// variant None.
constexpr std::array<RehabTypeChoice, 3> kTypes{{
    {RehabType::Dynamic, RehabVariant::Concentric, shownText("Dynamic, Load, Concentric")},
    {RehabType::Dynamic, RehabVariant::EccentricConcentric, shownText("Dynamic, Load, Eccentric-Concentric")},
    {RehabType::Isometric, RehabVariant::None, shownText("Isometric")},
}};

}  // namespace

std::span<const RehabTypeChoice> rehabTestTypes() { return kTypes; }

}  // namespace kinovar::multichannel_test
