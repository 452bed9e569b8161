// The jump figures computed from the spans between mat events (link/event_clock.h).
#pragma once
#include <cstdint>

#include "link/event_clock.h"

namespace kinovar::jump_test {

inline constexpr double kGravity = 9.81;

// Height of the centre of gravity in cm from the flight time in s: g t^2 / 8.
double jumpHeight(double flightSeconds);

// Power of a drop jump in W/kg from the drop height (cm), contact and flight time (s); the contact
// time is shortened by the share of the landing speed in the sum of landing and take-off speed.
// 0 where it cannot be computed.
double dropJumpPower(double dropHeightCm, double contactSeconds, double flightSeconds);
// Power of one rebound jump in W/kg: g^2 tf (tc + tf) / (4 tc); 0 for a contact time of 0.
double reboundPower(double contactSeconds, double flightSeconds);

}  // namespace kinovar::jump_test
