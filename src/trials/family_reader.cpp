/*
 * Pins the family's frame rule on the reader when it differs, and makes an event line stamp its
 * frame arrivals.
 */
#include "trials/family_reader.h"

namespace kinovar::trials {

FrameReader& familyReader(FrameReader& reader, FrameFamily family, bool serialUnit) {
  const FrameRule rule = frameRuleOf(family, serialUnit);
  if (reader.rule() != rule) reader.setRule(rule);
  if (rule.stream == StreamKind::Events) reader.stampFrames();
  return reader;
}

}  // namespace kinovar::trials
