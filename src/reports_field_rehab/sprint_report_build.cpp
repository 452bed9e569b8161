/*
 * Builds the sprint report work tables from the marked list rows. markedRows picks the rows and
 * testNumbers takes their numbers. readSprintSplits then reads the splits of those tests from
 * SprintTest2 in one pass. sprRepRows or sprintColumns shape the rows, and writeSprRep or
 * writeSprintColumns hand them to rewriteWorkTables. readSprRep reads SprRep back for the graph
 * window.
 */
#include "reports_field_rehab/sprint_report_build.h"

#include <QSet>
#include <algorithm>

#include "core/decimal_rounding.h"
#include "numeric/decimal_mean.h"
#include "report_selection/work_table_write.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

SprintSplits readSprintSplits(const std::vector<int32_t>& testNumbers) {
  SprintSplits splits;
  // A set gives quick membership tests during the scan, and duplicate test numbers collapse into
  // one entry.
  const QSet<int32_t> wanted(testNumbers.begin(), testNumbers.end());
  TableAccess& t = TableAccess::of(u"SprintTest2");
  if (!t.open()) return splits;
  const tables::FieldDef* testNo = t.field(u"SPRT2:TESTNO");
  const tables::FieldDef* distance = t.field(u"SPRT2:DISTANCE");
  const tables::FieldDef* time = t.field(u"SPRT2:TIME");
  const tables::FieldDef* average = t.field(u"SPRT2:AVGVEL");
  const tables::FieldDef* interval = t.field(u"SPRT2:INTVEL");
  t.scan([&](Record& r) {
    const int32_t test = r.get<int32_t>(testNo);
    // Records of unwanted tests are skipped; each wanted test's splits are appended in scan order.
    if (wanted.contains(test))
      splits[test].push_back({r.get<int16_t>(distance), r.get<float>(time), r.get<float>(average),
                              r.get<float>(interval)});
    return true;
  });
  t.close();
  return splits;
}

// The pointers point into rows, so they stay valid only while that vector is left unchanged.
std::vector<const SprintListRow*> markedRows(const std::vector<SprintListRow>& rows) {
  std::vector<const SprintListRow*> marked;
  for (const SprintListRow& row : rows)
    if (row.mark) marked.push_back(&row);
  return marked;
}

std::vector<int32_t> testNumbers(const std::vector<const SprintListRow*>& rows) {
  std::vector<int32_t> numbers;
  numbers.reserve(rows.size());
  for (const SprintListRow* row : rows) numbers.push_back(row->testNo);
  return numbers;
}

std::vector<SprRepRow> sprRepRows(const std::vector<const SprintListRow*>& marked, const SprintSplits& splits) {
  std::vector<SprRepRow> rows;
  for (const SprintListRow* test : marked) {
    auto found = splits.find(test->testNo);
    // A test with no splits is skipped entirely, so no zero row stands without splits after it.
    if (found == splits.end() || found->second.empty()) continue;
    // The head row has zero distance, time and velocities; it is the zero row and gives the graph
    // its starting point.
    const SprRepRow head{test->testNo, test->name, test->date, test->time,
                         sprintStartModeName(test->startMode.toInt()), 0, 0, 0, 0};
    rows.push_back(head);
    for (const SprintSplit& split : found->second) {
      // Each split row copies the head's identity fields and replaces only the four split values.
      SprRepRow row = head;
      row.distance = split.distance;
      row.intTime = split.time;
      row.averageVelocity = split.averageVelocity;
      row.intervalVelocity = split.intervalVelocity;
      rows.push_back(row);
    }
  }
  return rows;
}

SprintColumns sprintColumns(const std::vector<const SprintListRow*>& marked, const SprintSplits& splits,
                            int16_t startMode) {
  SprintColumns columns;
  columns.startMode = sprintStartModeName(startMode);
  std::vector<int32_t>& distances = columns.distances;
  for (const SprintListRow* test : marked) {
    auto found = splits.find(test->testNo);
    if (found == splits.end()) continue;
    // Distances are collected in the order met, and the cap applies before sorting, so any
    // distances dropped by the cap are the last ones met, not necessarily the largest.
    for (const SprintSplit& split : found->second)
      if (distances.size() < size_t(kMaxSprintDistances) &&
          std::find(distances.begin(), distances.end(), split.distance) == distances.end())
        distances.push_back(split.distance);
  }
  // Sorted after collection so that index k means the same ascending distance in titles, times and
  // means.
  std::sort(distances.begin(), distances.end());
  std::vector<std::vector<double>> times(distances.size());  // per distance, as the decimals stored
  for (const SprintListRow* test : marked) {
    auto found = splits.find(test->testNo);
    if (found == splits.end() || found->second.empty()) continue;
    // Distances the test lacks stay 0 in the row and are not added to times, so they never pull a
    // mean down.
    SprintColumns::Row row{test->testNo, test->name, test->date, std::vector<float>(distances.size(), 0.0F)};
    bool any = false;
    for (size_t k = 0; k < distances.size(); ++k)
      for (const SprintSplit& split : found->second)
        if (split.distance == distances[k]) {
          row.times[k] = split.time;
          times[k].push_back(storedDecimal(split.time));
          any = true;
          break;
        }
    // A test whose splits all fall outside the capped distances adds no row.
    if (any) columns.rows.push_back(std::move(row));
  }
  columns.means.resize(distances.size());
  // Worked out exactly on the decimals stored: a mean on a half rounds as it reads.
  for (size_t k = 0; k < distances.size(); ++k) columns.means[k] = float(meanOfDecimals(times[k]));
  return columns;
}

SprintBuildOutcome writeSprRep(const std::vector<SprRepRow>& rows) {
  return report_selection::rewriteWorkTables({"SprRep"}, [&rows](std::vector<TableAccess*>& tables) {
    TableAccess& t = *tables[0];
    Record& r = t.record();
    // The array order matches the fields[0]–fields[8] indices used below.
    const tables::FieldDef* fields[] = {t.field(u"SPRP:TESTNO"),   t.field(u"SPRP:ATHLETE"),
                                        t.field(u"SPRP:DATE"),     t.field(u"SPRP:TIME"),
                                        t.field(u"SPRP:STARTMODE"), t.field(u"SPRP:DISTANCE"),
                                        t.field(u"SPRP:INTTIME"),  t.field(u"SPRP:AVGVEL"),
                                        t.field(u"SPRP:INTVEL")};
    for (const SprRepRow& row : rows) {
      // Clearing before each row stops values from the previous row carrying into this one.
      r.clear();
      r.set(fields[0], row.testNo);
      r.setText(fields[1], row.athlete);
      r.set(fields[2], row.date);
      r.set(fields[3], row.time);
      r.setText(fields[4], row.startMode);
      r.set(fields[5], row.distance);
      r.set(fields[6], row.intTime);
      r.set(fields[7], row.averageVelocity);
      r.set(fields[8], row.intervalVelocity);
      // The first failed insert returns false, and no further rows are written.
      if (!t.insert(Prompting::Silent)) return false;
    }
    return true;
  });
}

SprintBuildOutcome writeSprintColumns(const SprintColumns& columns) {
  return report_selection::rewriteWorkTables({"SprintCol1", "SprintCol2", "SprintCol3"}, [&columns](std::vector<TableAccess*>& tables) {
    TableAccess& head = *tables[0];
    Record& h = head.record();
    h.clear();
    // The three tables each use 1 as their own test number; SPC2:ORIGTESTNO below keeps the real
    // test number.
    h.set(u"SPC1:TESTNO", int32_t(1));
    h.setText(head.field(u"SPC1:STARTMODE"), columns.startMode);
    const tables::FieldDef* distance = head.field(u"SPC1:DISTANCE");
    // Distance k goes into element k of the SPC1:DISTANCE array; SPC2:DATA and SPC3:MEAN use the
    // same index.
    for (size_t k = 0; k < columns.distances.size(); ++k) h.set(distance, columns.distances[k], int(k));
    if (!head.insert(Prompting::Silent)) return false;

    TableAccess& body = *tables[1];
    Record& b = body.record();
    const tables::FieldDef* data = body.field(u"SPC2:DATA");
    for (const SprintColumns::Row& row : columns.rows) {
      b.clear();
      b.set(u"SPC2:TESTNO", int32_t(1));
      b.set(u"SPC2:ORIGTESTNO", row.testNo);
      b.setText(body.field(u"SPC2:NAME"), row.name);
      b.set(u"SPC2:DATE", row.date);
      for (size_t k = 0; k < row.times.size(); ++k) b.set(data, row.times[k], int(k));
      if (!body.insert(Prompting::Silent)) return false;
    }

    TableAccess& means = *tables[2];
    Record& m = means.record();
    m.clear();
    m.set(u"SPC3:TESTNO", int32_t(1));
    const tables::FieldDef* mean = means.field(u"SPC3:MEAN");
    for (size_t k = 0; k < columns.means.size(); ++k) m.set(mean, columns.means[k], int(k));
    // The result of the last insert becomes the result of the whole rewrite callback.
    return means.insert(Prompting::Silent);
  });
}

std::vector<SprRepRow> readSprRep() {
  std::vector<SprRepRow> rows;
  TableAccess& t = TableAccess::of(u"SprRep");
  if (!t.open()) return rows;
  const tables::FieldDef* athlete = t.field(u"SPRP:ATHLETE");
  const tables::FieldDef* startMode = t.field(u"SPRP:STARTMODE");
  // Only the two text fields are looked up once; the other fields are looked up by name for each
  // record.
  t.scan([&](Record& r) {
    rows.push_back({r.get<int32_t>(u"SPRP:TESTNO"), r.text(athlete), r.get<int32_t>(u"SPRP:DATE"),
                    r.get<int32_t>(u"SPRP:TIME"), r.text(startMode), r.get<int16_t>(u"SPRP:DISTANCE"),
                    r.get<float>(u"SPRP:INTTIME"), r.get<float>(u"SPRP:AVGVEL"), r.get<float>(u"SPRP:INTVEL")});
    return true;
  });
  t.close();
  return rows;
}

QString sprintTablesNotWritten(const QString& error) {
  return translated("The report tables could not be written: %1").arg(error);
}

}  // namespace kinovar::reports_field_rehab
