// A rehab test over a scratch program folder with its registers: a person and an exercise chosen
// and the choices ready, a clock that stands still, the trial list kept in memory, and short
// ways to feed frames by their encoder step.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "link/unit_link.h"
#include "multichannel_test/rehab_test.h"
#include "support/register_fixture.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test::testing {

// A stored trial as the list saw it.
struct ListedTrial {
  int32_t number = 0;
  int32_t samples = 0;
  int32_t subtype = 0;
  std::vector<float> values;
  std::vector<float> positions;
  float maxEcc = 0, avgEcc = 0, maxCon = 0, avgCon = 0, maxEccAt = 0, maxConAt = 0, rfd = 0;
  int32_t shiftPoint = 0;
  float angleStart = 0, angleShift = 0, angleEnd = 0;
};

class MemoryTrialList final : public RehabTrialList {
 public:
  int rowCount() const override { return int(rows.size()); }
  int32_t trialNumber(int row) const override { return rows[size_t(row)].number; }
  void AddRehabTrialRow(const tables::Record& r) override {
    ListedTrial t;
    t.number = r.get<int32_t>(u"REH1D:TESTNO");
    t.samples = r.get<int32_t>(u"REH1D:SAMPLES");
    t.subtype = r.get<int32_t>(u"REH1D:SUBTYPE");
    const tables::FieldDef* data = r.table().field(u"REH1D:DATA");
    for (int i = 0; i < t.samples; ++i) {
      t.values.push_back(r.get<float>(data, 2 * i));
      t.positions.push_back(r.get<float>(data, 2 * i + 1));
    }
    t.maxEcc = r.get<float>(u"REH1D:MAXECC");
    t.avgEcc = r.get<float>(u"REH1D:AVGECC");
    t.maxCon = r.get<float>(u"REH1D:MAXCON");
    t.avgCon = r.get<float>(u"REH1D:AVGCON");
    t.maxEccAt = r.get<float>(u"REH1D:MAXECCAT");
    t.maxConAt = r.get<float>(u"REH1D:MAXCONAT");
    t.rfd = r.get<float>(u"REH1D:RFD");
    t.shiftPoint = r.get<int32_t>(u"REH1D:SHIFTPOINT");
    t.angleStart = r.get<float>(u"REH1D:ANGLESTART");
    t.angleShift = r.get<float>(u"REH1D:ANGLESHIFT");
    t.angleEnd = r.get<float>(u"REH1D:ANGLEEND");
    rows.push_back(t);
  }
  void removeRow(int row) override { rows.erase(rows.begin() + row); }
  void RefreshRehabResults() override { ++refreshes; }

  std::vector<ListedTrial> rows;
  int refreshes = 0;
};

class RehabFixture : public kinovar::testing::RegisterFixture {
 protected:
  static constexpr int32_t kDay = 81234;

  RehabFixture() {
    resetUnitLink();
    unitLink().kvType = 4;
    rehab.list = &list;
    rehab.header.person = person(QStringLiteral("Patient, Pat"), kDay - 365 * 40);
    rehab.header.exercise = exercise(QStringLiteral("Knee extension"), 1);
    rehab.choices.ready = true;
    rehab.choices.ticksPerMetre = 1000;
    rehab.choices.displacementThreshold = 10;
    rehab.choices.totalLoad = 20;
    rehab.hooks.info = [this](const QString& text) { infos.push_back(text); };
    dynamic(RehabVariant::Concentric);
  }
  ~RehabFixture() override { resetUnitLink(); }

  // A record of `label` that holds only `value` in `field`.
  static void insertRecord(const char* label, const char* field, int32_t value) {
    tables::TableAccess& access = table(label);
    access.record().clear();
    access.record().set(QString::fromLatin1(field), value);
    EXPECT_TRUE(access.insert(tables::Prompting::Silent)) << label;
    access.close();
  }

  void dynamic(RehabVariant variant) {
    rehab.choices.type = RehabType::Dynamic;
    rehab.choices.variant = variant;
  }
  // One frame whose encoder word moves by `delta` (and wraps like the unit's counter).
  void frame(int delta) {
    words.encoder = uint16_t(words.encoder + delta);
    rehab.onFrame(words);
  }
  void repeat(int frames, int delta) {
    for (int i = 0; i < frames; ++i) frame(delta);
  }

  MemoryTrialList list;
  RehabWords words;
  std::vector<QString> infos;
  RehabTest rehab{trials::TestClock{.today = [] { return kDay; }, .now = [] { return 12 * 360000; }}};
};

}  // namespace kinovar::multichannel_test::testing
