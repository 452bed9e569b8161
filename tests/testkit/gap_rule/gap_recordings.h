// What the multichannel rows read back of a recording (gap_families_multichannel.cpp,
// gap_windows_multichannel.cpp): the last test stored with its samples, and what its save question
// said.
#pragma once
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "gap_table.h"
#include "platform/prompt.h"
#include "support/stored_rows.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::gap_rule {

// The save question a recording asks whatever the line does: true for it. A recording that ended
// at a gap says so there, which counts in `out` as the drop said.
inline bool saveQuestion(const PromptRequest& request, Outcome& out) {
  if (!request.text.startsWith(PromptService::translate(QStringLiteral("Do you want to save the test?"))))
    return false;
  if (request.text.contains(
          PromptService::translate(QStringLiteral("Frames were lost on the line: the recording ends where they were lost."))))
    ++out.dropsSaid;
  return true;
}

// Word i of a stored channel (or cell block) `code`; -1 where there is none.
inline double storedWord(const tables::RawCurves& curves, int16_t code, size_t i) {
  const auto c = curves.find(code);
  return c != curves.end() && i < c->second.size() ? double(c->second[i]) : -1;
}

// The last test stored in `header` (its fields `prefix`TESTNO and `prefix`SAMPLES) and the figures
// `sample` gives for each of its samples, read from the blocks of `blocks`.
inline Outcome lastRecording(const char* header, const char* prefix, const char* blocks,
                             const std::function<std::vector<Figure>(const tables::RawCurves&, size_t)>& sample) {
  Outcome out;
  const auto rows = kinovar::testing::storedRows(header);
  if (rows.empty()) return out;
  const auto field = [&](const char* name) { return rows.back().at(QString::fromLatin1(prefix) + QLatin1String(name)); };
  const auto samples = uint64_t(field("SAMPLES").toInt());
  out.samples = samples;
  const tables::RawCurves curves =
      tables::RawCurveBlocks(tables::TableAccess::of(QString::fromLatin1(blocks))).read(field("TESTNO").toInt());
  for (size_t i = 0; i < samples; ++i)
    for (const Figure& f : sample(curves, i)) out.figures.push_back(f);
  return out;
}

}  // namespace kinovar::gap_rule
