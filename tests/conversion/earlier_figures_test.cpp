// The data check mends the total loads and lowering figures that earlier versions stored worked
// out on the 4-byte binary values of their inputs, and only those: the rows are written with the
// figures the earlier arithmetic stored, bit for bit.
#include "conversion/conversion_chain.h"
#include "conversion_fixture.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <sqlite3.h>

namespace kinovar::conversion {
namespace {

using tables::Record;
using testing::RecordingView;

// 40.6 kg at 75 % with 20 kg is 50.45 kg: the weight's binary value gave 50.4499969.
constexpr float kWeight = 40.6F, kShare = 75, kExternal = 20;
constexpr float kEarlierLoad = 50.4499969F, kLoad = 50.45F;

// A lowering of `displacement` cm in 0.40 s at the earlier load, as earlier versions stored it
// and as it is stored now.
struct Lowering {
  float displacement;
  float earlier[3];  // velocity, force, power
  float now[3];
};
const Lowering kShort{6.6F, {0.164999992F, 515.725098F, 85.094635F}, {0.165000007F, 515.725098F, 85.0946426F}};
const Lowering kLong{48.1F, {1.20249999F, 646.579773F, 777.512146F}, {1.20249999F, 646.579834F, 777.512207F}};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class EarlierFiguresTest : public testing::ConversionTest {
 protected:
  ConversionOutcome run() { return runConversionChain(view_); }

  // A lift stored with `load` and the lowering figures `figures`.
  static void lift(int testNo, float load, float displacement, const float (&figures)[3]) {
    put("TESTDATA", [&](Record& r) {
      r.set(u"TES:TESTNO", testNo);
      r.set(u"TES:TESTTYPE", int16_t(2));
      r.set(u"TES:LOAD", load);
      r.set(u"TES:EXTERNALLOAD", kExternal);
      r.set(u"TES:BODYWEIGHT", kWeight);
      r.set(u"TES:PERCENTBW", kShare);
      r.set(u"TES:TIMEECC", 0.40F);
      r.set(u"TES:DISPLECC", displacement);
      r.set(u"TES:AVGVECC", figures[0]);
      r.set(u"TES:AVGFECC", figures[1]);
      r.set(u"TES:AVGPECC", figures[2]);
    });
  }
  static void set(int testNo, float load) {
    put("TRAIN1", [&](Record& r) {
      r.set(u"TR1:TESTNO", testNo);
      r.set(u"TR1:LOAD", load);
      r.set(u"TR1:EXTERNALLOAD", kExternal);
      r.set(u"TR1:BODYWEIGHT", kWeight);
      r.set(u"TR1:PERCENTBW", kShare);
    });
  }
  static void repetition(int testNo, int repNo, float displacement, const float (&figures)[3]) {
    put("TRAIN2", [&](Record& r) {
      r.set(u"TR2:TESTNO", testNo);
      r.set(u"TR2:REPNO", uint16_t(repNo));
      r.set(u"TR2:TIMEECC", 0.40F);
      r.set(u"TR2:DISPLECC", displacement);
      r.set(u"TR2:AVGVECC", figures[0]);
      r.set(u"TR2:AVGFECC", figures[1]);
      r.set(u"TR2:AVGPECC", figures[2]);
    });
  }
  static Record only(const char* label, const char16_t* number, int testNo, int repNo = 0) {
    for (const Record& r : all(label))
      if (r.get<int>(number) == testNo && (repNo == 0 || r.get<int>(u"TR2:REPNO") == repNo)) return r;
    ADD_FAILURE() << label << " " << testNo << " not stored";
    return all(label).front();
  }
  static void expectFigures(const Record& r, const char* prefix, float load, const float (&figures)[3]) {
    const QString p = QString::fromLatin1(prefix);
    const QString loadLabel = p + QStringLiteral("LOAD");
    if (load != 0) {
      EXPECT_TRUE(sameBits(r.get<float>(loadLabel), load)) << prefix << " load " << r.get<float>(loadLabel);
    }
    const char* names[] = {"AVGVECC", "AVGFECC", "AVGPECC"};
    for (int i = 0; i < 3; ++i) {
      const float stored = r.get<float>(p + QString::fromLatin1(names[i]));
      EXPECT_TRUE(sameBits(stored, figures[i])) << prefix << names[i] << " " << stored << " for " << figures[i];
    }
  }
  static int dataLevel() {
    sqlite3_stmt* s = nullptr;
    tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, nullptr);
    sqlite3_prepare_v2(db->handle(), "PRAGMA user_version", -1, &s, nullptr);
    const int level = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return level;
  }

  RecordingView view_;
};

TEST_F(EarlierFiguresTest, TheEarlierArithmeticsFiguresAreMendedAndNoOthers) {
  lift(1, kEarlierLoad, kShort.displacement, kShort.earlier);  // stored by an earlier version
  lift(2, 50.4F, kShort.displacement, {0.16F, 515.7F, 85.1F});  // typed or corrected since
  lift(3, kLoad, kShort.displacement, kShort.now);  // stored by this version
  set(10, kEarlierLoad);
  repetition(10, 1, kLong.displacement, kLong.earlier);
  repetition(10, 2, kLong.displacement, {1.2F, 646.6F, 777.5F});

  const ConversionOutcome outcome = run();

  EXPECT_TRUE(outcome.succeeded()) << outcome.problems.join(u'\n').toStdString();
  expectFigures(only("TESTDATA", u"TES:TESTNO", 1), "TES:", kLoad, kShort.now);
  expectFigures(only("TESTDATA", u"TES:TESTNO", 2), "TES:", 50.4F, {0.16F, 515.7F, 85.1F});
  expectFigures(only("TESTDATA", u"TES:TESTNO", 3), "TES:", kLoad, kShort.now);
  EXPECT_TRUE(sameBits(only("TRAIN1", u"TR1:TESTNO", 10).get<float>(u"TR1:LOAD"), kLoad));
  expectFigures(only("TRAIN2", u"TR2:TESTNO", 10, 1), "TR2:", 0, kLong.now);
  expectFigures(only("TRAIN2", u"TR2:TESTNO", 10, 2), "TR2:", 0, {1.2F, 646.6F, 777.5F});
}

// A run's leg length estimated from a height of 100.2 cm: 54.108 cm, which the height's binary
// value gave as 54.1079979. A leg length measured and recorded is the person's own figure.
TEST_F(EarlierFiguresTest, ARunsEstimatedLegLengthIsMendedAndARecordedOneKept) {
  struct Case {
    int testNo;
    int16_t recorded;
    float stored, expected;
  };
  const Case cases[] = {{1, 2, 54.1079979F, 54.1080017F}, {2, 1, 54.1079979F, 54.1079979F}, {3, 2, 54.1F, 54.1F}};
  for (const Case& c : cases) {
    put("RunAnalyse1", [&](Record& r) {
      r.set(u"RUN1:TESTNO", c.testNo);
      r.set(u"RUN1:SUBJECTHEIGHT", 100.2F);
      r.set(u"RUN1:LEGLENGTH", c.stored);
      r.set(u"RUN1:LEGLENGTHRECORDED", c.recorded);
    });
  }

  ASSERT_TRUE(run().succeeded());

  for (const Case& c : cases) {
    const float stored = only("RunAnalyse1", u"RUN1:TESTNO", c.testNo).get<float>(u"RUN1:LEGLENGTH");
    EXPECT_TRUE(sameBits(stored, c.expected)) << c.testNo << ": " << stored;
  }
}

// A run's velocity, the distance over the run time: 2.6 m in 1.6 s is 1.625 m/s, which the
// reals' binary values gave as 1.62499988 (shown 1.62). A velocity the earlier arithmetic did not
// give is kept, as is a run stored before its end (no time, no velocity).
TEST_F(EarlierFiguresTest, ARunsVelocityIsMendedAndNoOther) {
  struct Case {
    int testNo;
    float total, stored, expected;
  };
  const Case cases[] = {{1, 1.6F, 1.62499988F, 1.625F}, {2, 1.6F, 1.62F, 1.62F}, {3, 0.0F, 0.0F, 0.0F}};
  for (const Case& c : cases) {
    put("RunAnalyse1", [&](Record& r) {
      r.set(u"RUN1:TESTNO", c.testNo);
      r.set(u"RUN1:DISTANCE", 2.6F);
      r.set(u"RUN1:TOTALTIME", c.total);
      r.set(u"RUN1:AVGVEL", c.stored);
    });
  }

  ASSERT_TRUE(run().succeeded());

  for (const Case& c : cases) {
    const float stored = only("RunAnalyse1", u"RUN1:TESTNO", c.testNo).get<float>(u"RUN1:AVGVEL");
    EXPECT_TRUE(sameBits(stored, c.expected)) << c.testNo << ": " << stored;
  }
}

// A tapping test saved before its end stored a mean movement time of 0 beside the rows it listed:
// it gets the mean of their movements (0.37, 0.50 and 0.98 s after the start contact). An ended
// test's mean is kept, and so is a 0 beside no movement.
TEST_F(EarlierFiguresTest, ATappingTestSavedBeforeItsEndGetsTheMeanOfItsListedMovements) {
  struct Case {
    int testNo;
    double stored;
    std::vector<float> times;  // the first is the start contact
    double expected;
  };
  const Case cases[] = {{1, 0.0, {0.0F, 0.37F, 0.50F, 0.98F}, (0.37 + 0.50 + 0.98) / 3},
                        {2, 0.662, {0.0F, 0.67F, 0.98F, 0.50F, 0.50F}, 0.662},
                        {3, 0.0, {0.0F, 0.0F}, 0.0}};
  for (const Case& c : cases) {
    put("FittsPad1", [&](Record& r) {
      r.set(u"FITS1:TESTNO", c.testNo);
      r.set(u"FITS1:TESTTYPE", int32_t(1));
      r.set(u"FITS1:MEANMOVEMENTTIME", c.stored);
    });
    for (size_t i = 0; i < c.times.size(); ++i) {
      put("FittsPad2", [&](Record& r) {
        r.set(u"FITS2:TESTNO", c.testNo);
        r.set(u"FITS2:HITNO", int32_t(i));
        r.set(u"FITS2:DTIME", c.times[i]);
      });
    }
  }

  ASSERT_TRUE(run().succeeded());

  for (const Case& c : cases) {
    const double stored = only("FittsPad1", u"FITS1:TESTNO", c.testNo).get<double>(u"FITS1:MEANMOVEMENTTIME");
    EXPECT_DOUBLE_EQ(stored, c.expected) << c.testNo;
  }
}

// Ended tapping tests and reaction tests stored their means summed as doubles: on the times'
// binary values (0.67, 0.97999907, 0.5 and 0.5 s gave 0.6624998, shown 0.662, where the listed
// times give 0.6625), or on the listed times with the sum drifting below a half (twenty
// movements of 0.26 s and one 0.27 s gave 0.26049999999999984, shown 0.260). Each is mended to
// the mean of the times as listed; a figure that no earlier arithmetic gave (typed) is left.
TEST_F(EarlierFiguresTest, MeansSummedInBinaryAreMendedAndTypedOnesLeft) {
  struct Tapping {
    int testNo;
    std::vector<float> times;  // a first time of cycle 0 is the start contact of a reciprocal test
    int firstCycle;
    double stored;
    double expected;
  };
  std::vector<float> twenty(19, 0.26F);
  twenty.insert(twenty.begin(), 0.0F);
  twenty.push_back(0.27F);
  const std::vector<float> listed{0.0F, 0.67F, 0.97999907F, 0.5F, 0.5F};
  const Tapping tappings[] = {
      {1, listed, 0, 0.66249977052211761, 0.6625},
      {2, twenty, 0, 0.26049999999999984, 0.2605},
      // A discrete test has no start contact; 1.84 / 3 held to fifteen digits.
      {3, {0.37F, 0.49000001F, 0.98F}, 1, 0.61333334445953369, 0.613333333333333},
      {4, listed, 0, 0.662, 0.662},
  };
  for (const Tapping& c : tappings) {
    put("FittsPad1", [&](Record& r) {
      r.set(u"FITS1:TESTNO", c.testNo);
      r.set(u"FITS1:TESTTYPE", int32_t(c.firstCycle == 0 ? 1 : 3));
      r.set(u"FITS1:MEANMOVEMENTTIME", c.stored);
    });
    for (size_t i = 0; i < c.times.size(); ++i)
      put("FittsPad2", [&](Record& r) {
        r.set(u"FITS2:TESTNO", c.testNo);
        r.set(u"FITS2:HITNO", int32_t(i) + c.firstCycle);
        r.set(u"FITS2:DTIME", c.times[i]);
      });
  }
  // 0.1, 0.1079 and 0.2345 s: the times' binary values gave a mean of 0.147466674 and a deviation
  // of 0.0754765123; their decimals give 0.14746666 and 0.0754765049.
  struct Reaction {
    int testNo;
    float mean, sd;
    float expectedMean, expectedSd;
  };
  const Reaction reactions[] = {{10, 0.147466674F, 0.0754765123F, 0.14746666F, 0.0754765049F},
                                {11, 0.1475F, 0.0755F, 0.1475F, 0.0755F}};
  for (const Reaction& c : reactions) {
    put("React1", [&](Record& r) {
      r.set(u"REA1:TESTNO", c.testNo);
      r.set(u"REA1:NOOFRUNS", int32_t(3));
      r.set(u"REA1:AVERAGETIME", c.mean);
      r.set(u"REA1:STD", c.sd);
    });
    const float times[] = {0.1F, 0.1079F, 0.2345F};
    for (int i = 0; i < 3; ++i)
      put("React2", [&](Record& r) {
        r.set(u"REA2:TESTNO", c.testNo);
        r.set(u"REA2:TRIALNO", int32_t(i + 1));
        r.set(u"REA2:REACTIONTIME", times[i]);
      });
  }
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, nullptr);
  ASSERT_TRUE(db->exec("PRAGMA user_version = 2"));  // mended before: only the later passes run

  ASSERT_TRUE(run().succeeded());

  for (const Tapping& c : tappings) {
    const double stored = only("FittsPad1", u"FITS1:TESTNO", c.testNo).get<double>(u"FITS1:MEANMOVEMENTTIME");
    EXPECT_EQ(stored, c.expected) << c.testNo;
  }
  for (const Reaction& c : reactions) {
    const Record r = only("React1", u"REA1:TESTNO", c.testNo);
    EXPECT_TRUE(sameBits(r.get<float>(u"REA1:AVERAGETIME"), c.expectedMean)) << c.testNo << " " << r.get<float>(u"REA1:AVERAGETIME");
    EXPECT_TRUE(sameBits(r.get<float>(u"REA1:STD"), c.expectedSd)) << c.testNo << " " << r.get<float>(u"REA1:STD");
  }
  EXPECT_EQ(dataLevel(), 3);
}

// Lifts and a set parked unsaved by an earlier version keep the load it worked out on the
// weight's binary value, and a resume and save would store it: a load parked in kilograms that
// equals bit for bit the earlier arithmetic on the person's weight is mended; one typed, one
// parked in pounds and one of a person whose weight changed since are left.
TEST_F(EarlierFiguresTest, ParkedLoadsOfTheEarlierArithmeticAreMendedAndNoOthers) {
  put("ATHLETE", [](Record& r) {
    r.set(u"ATH:ATHID", 5);
    r.set(u"ATH:BODYWEIGHT", kWeight);
  });
  put("ATHLETE", [](Record& r) {
    r.set(u"ATH:ATHID", 6);
    r.set(u"ATH:BODYWEIGHT", 41.0F);
  });
  put("MACHINE", [](Record& r) {
    r.set(u"MAC:MACHINEID", 3);
    r.set(u"MAC:BODYWEIGHTPERCENT", kShare);
  });
  struct Case {
    const char* label;
    int person;
    int16_t unit;
    float stored, expected;
  };
  const Case cases[] = {{"DCon", 5, 1, kEarlierLoad, kLoad},     {"DEccCon", 5, 1, kEarlierLoad, kLoad},
                        {"DCon", 5, 1, 50.4F, 50.4F},            {"DCon", 5, 2, kEarlierLoad, kEarlierLoad},
                        {"DEccCon", 6, 1, kEarlierLoad, kEarlierLoad}};
  for (const Case& c : cases) {
    const QString p = QString::fromLatin1(c.label == std::string("DCon") ? "DCON:" : "DECON:");
    const QString end = QString::fromLatin1(c.label == std::string("DCon") ? "MPC" : "MPE");
    put(c.label, [&](Record& r) {
      r.set(p + QStringLiteral("PERSONID"), c.person);
      r.set(p + QStringLiteral("EXERCISEID"), 3);
      r.set(p + QStringLiteral("LOADUNIT"), c.unit);
      r.set(p + QStringLiteral("LOAD") + end, c.stored);
      r.set(p + QStringLiteral("EXTERNALLOAD") + end, kExternal);
      r.set(p + QStringLiteral("PERCENTBW") + end, kShare);
    });
  }
  put("DTra1", [](Record& r) {
    r.set(u"DTRA1:DUMPID", 1);
    r.set(u"DTRA1:PERSONID", 5);
    r.set(u"DTRA1:EXERCISEID", 3);
    r.set(u"DTRA1:LOADUNIT", int16_t(1));
    r.set(u"DTRA1:LOADUSEDT", kEarlierLoad);
    r.set(u"DTRA1:EXTERNALLOADUSEDT", kExternal);
  });

  ASSERT_TRUE(run().succeeded());

  std::map<std::string, size_t> read;
  for (const Case& c : cases) {
    const std::vector<Record> rows = all(c.label);
    const size_t at = read[c.label]++;
    ASSERT_LT(at, rows.size()) << c.label;
    const QString load = QString::fromLatin1(c.label == std::string("DCon") ? "DCON:LOADMPC" : "DECON:LOADMPE");
    const float stored = rows[at].get<float>(load);
    EXPECT_TRUE(sameBits(stored, c.expected)) << c.label << " " << at << ": " << stored;
  }
  EXPECT_TRUE(sameBits(all("DTra1").front().get<float>(u"DTRA1:LOADUSEDT"), kLoad));
}

// A file whose loads an earlier start of this kind already mended has only the later figures
// mended: a lift stored since with the earlier arithmetic's load (typed so) keeps it.
TEST_F(EarlierFiguresTest, AFileMendedBeforeHasOnlyTheLaterFiguresMended) {
  lift(1, kEarlierLoad, kShort.displacement, kShort.earlier);
  put("RunAnalyse1", [](Record& r) {
    r.set(u"RUN1:TESTNO", 1);
    r.set(u"RUN1:DISTANCE", 2.6F);
    r.set(u"RUN1:TOTALTIME", 1.6F);
    r.set(u"RUN1:AVGVEL", 1.62499988F);
  });
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, nullptr);
  ASSERT_TRUE(db->exec("PRAGMA user_version = 1"));

  ASSERT_TRUE(run().succeeded());

  expectFigures(only("TESTDATA", u"TES:TESTNO", 1), "TES:", kEarlierLoad, kShort.earlier);
  EXPECT_TRUE(sameBits(only("RunAnalyse1", u"RUN1:TESTNO", 1).get<float>(u"RUN1:AVGVEL"), 1.625F));
  EXPECT_EQ(dataLevel(), 3);
}

// The file is marked once mended: the next data check reads nothing, so a lift stored with those
// figures afterwards (typed so on purpose) keeps them.
TEST_F(EarlierFiguresTest, ASecondCheckChangesNothing) {
  lift(1, kEarlierLoad, kShort.displacement, kShort.earlier);
  ASSERT_TRUE(run().succeeded());
  EXPECT_GE(dataLevel(), 1);
  lift(2, kEarlierLoad, kShort.displacement, kShort.earlier);

  ASSERT_TRUE(run().succeeded());

  expectFigures(only("TESTDATA", u"TES:TESTNO", 1), "TES:", kLoad, kShort.now);
  expectFigures(only("TESTDATA", u"TES:TESTNO", 2), "TES:", kEarlierLoad, kShort.earlier);
}

// A write refused half-way (the repetitions, after the lifts were mended) undoes every change,
// says so and leaves the file unmarked, so the next start tries again.
TEST_F(EarlierFiguresTest, AFailureLeavesEveryFigureAsItWas) {
  lift(1, kEarlierLoad, kShort.displacement, kShort.earlier);
  set(10, kEarlierLoad);
  repetition(10, 1, kLong.displacement, kLong.earlier);
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, nullptr);
  const std::string repetitions = tables::TableAccess::of(u"TRAIN2").table().storedName().toStdString();
  ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"" + repetitions +
                       "\" BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));

  const ConversionOutcome outcome = run();

  EXPECT_FALSE(outcome.succeeded());
  EXPECT_TRUE(outcome.problems.join(u'\n').contains(QStringLiteral("left as they were"))) << outcome.problems.join(u'\n').toStdString();
  expectFigures(only("TESTDATA", u"TES:TESTNO", 1), "TES:", kEarlierLoad, kShort.earlier);
  EXPECT_TRUE(sameBits(only("TRAIN1", u"TR1:TESTNO", 10).get<float>(u"TR1:LOAD"), kEarlierLoad));
  expectFigures(only("TRAIN2", u"TR2:TESTNO", 10, 1), "TR2:", 0, kLong.earlier);
  EXPECT_EQ(dataLevel(), 0);

  ASSERT_TRUE(db->exec("DROP TRIGGER refuse"));
  EXPECT_TRUE(run().succeeded());
  expectFigures(only("TESTDATA", u"TES:TESTNO", 1), "TES:", kLoad, kShort.now);
  expectFigures(only("TRAIN2", u"TR2:TESTNO", 10, 1), "TR2:", 0, kLong.now);
}

}  // namespace
}  // namespace kinovar::conversion
