/*
 * Binds each AdvancedSetup field to a named value in trials::WindowSettings, with a default and
 * range where bind is given them. Where the settings keep 0 for "not set", it then puts back each
 * such field's default. kGraphs, indexed by AdvancedGraph, pairs each live graph's family with its
 * default rectangle. familyOf reads that table, and settingsPrefix turns the family into the name
 * prefix that bindGraphRect uses for the rectangle's values.
 */
#include "multichannel_windows/advanced_setup.h"

#include "multichannel_windows/graph_rect_setting.h"

namespace kinovar::multichannel_windows {
namespace {

// Used as a bound wide enough that float values are in effect unlimited.
constexpr float kAny = 1e9F;

struct GraphDefaults {
  charts::LiveFamily family;
  charts::GraphRect rect;
};

// By AdvancedGraph.
constexpr std::array<GraphDefaults, kAdvancedGraphs> kGraphs{{
    {charts::LiveFamily::Vel, {485, 250, 985, 500}},
    {charts::LiveFamily::Loadtrace, {485, 250, 985, 500}},
    {charts::LiveFamily::F1, {10, 250, 160, 600}},
    {charts::LiveFamily::F2, {10, 250, 160, 600}},
    {charts::LiveFamily::Gtrace, {485, 250, 985, 500}},
    {charts::LiveFamily::ANG1, {310, 250, 485, 425}},
    {charts::LiveFamily::ANG2, {310, 250, 485, 425}},
    {charts::LiveFamily::EMGs, {485, 500, 985, 750}},
}};

// The names of a graph's rectangle values begin with its family's name ("VelPosX1").
QString settingsPrefix(charts::LiveFamily family) {
  switch (family) {
    case charts::LiveFamily::Vel: return QStringLiteral("Vel");
    case charts::LiveFamily::Loadtrace: return QStringLiteral("Loadtrace");
    case charts::LiveFamily::F1: return QStringLiteral("F1");
    case charts::LiveFamily::F2: return QStringLiteral("F2");
    case charts::LiveFamily::Gtrace: return QStringLiteral("Gtrace");
    case charts::LiveFamily::ANG1: return QStringLiteral("ANG1");
    case charts::LiveFamily::ANG2: return QStringLiteral("ANG2");
    // The default covers EMGs and any family not listed, so such a family takes the "EMGs" prefix.
    default: return QStringLiteral("EMGs");
  }
}

// A value of 0 takes `fallback` (the settings keep 0 for "not set").
void orDefault(float& value, float fallback) {
  // The comparison is exact, so a stored 0 can't be kept. A YMinAcc saved as 0 reads back as -100
  // the next time the window opens.
  if (value == 0) value = fallback;
}

// A flag defaults to 0 and is held to 0 or 1.
void bindFlag(trials::WindowSettings& s, const QString& name, int32_t* value) { s.bind(name, value, 0, 0, 1); }

}  // namespace

// The index is the enum's value, so kGraphs must keep the order of AdvancedGraph.
charts::LiveFamily familyOf(AdvancedGraph graph) { return kGraphs[size_t(graph)].family; }

void bindAdvancedSetup(trials::WindowSettings& s, AdvancedSetup& setup) {
  const auto text = [&s](const QString& name, QString* value) { s.bind(name, value, QString()); };
  // Names EMG1 to EMG8 go into emgMuscle[0] to emgMuscle[7].
  for (int n = 1; n <= 8; ++n) text(QStringLiteral("EMG%1").arg(n), &setup.emgMuscle[size_t(n - 1)]);
  bindFlag(s, QStringLiteral("UseEncoder"), &setup.useEncoder);
  s.bind(QStringLiteral("EncoderType"), &setup.encoderType, 0, 0, 2);
  bindFlag(s, QStringLiteral("ShowWork"), &setup.showWork);
  text(QStringLiteral("EncoderDescr"), &setup.linearEncoder);
  text(QStringLiteral("RotaryEncoderDescr"), &setup.rotaryEncoder);
  for (int n = 1; n <= 4; ++n) {
    AdChannelSetup& ad = setup.ad[size_t(n - 1)];
    bindFlag(s, QStringLiteral("UseAD%1").arg(n), &ad.use);
    // Only A/D channels 1 and 2 have a stored type, and channels 3 and 4 leave theirs untouched.
    if (n <= 2) {
      s.bind(QStringLiteral("AD%1Type").arg(n), &ad.type, 0, 0, 5);
      // Any type but 5 becomes 2, so a missing type (read as 0) becomes force.
      if (ad.type != 5) ad.type = 2;
    }
    text(QStringLiteral("Force%1SensorDescr").arg(n), &ad.sensor);
    text(QStringLiteral("AD%1Descr").arg(n), &ad.description);
  }
  for (int n = 1; n <= 2; ++n) {
    AngleSetup& angle = setup.angle[size_t(n - 1)];
    bindFlag(s, QStringLiteral("UseAngle%1").arg(n), &angle.use);
    text(QStringLiteral("Angle%1Descr").arg(n), &angle.joint);
    text(QStringLiteral("Angle%1SensorDescr").arg(n), &angle.sensor);
  }
  // A recording below a second reads 5 s.
  s.bind(QStringLiteral("TerminateAfter"), &setup.terminateAfter, 5, 1, 86400);
  s.bind(QStringLiteral("ExternalLoad"), &setup.externalLoad, 0, 0, kAny);
  // A resistance load defaults to 1 and can't go below 1.
  s.bind(QStringLiteral("FrictionLoad"), &setup.frictionLoad, 1, 1, kAny);
  // Negative inertia passes the range; only an exact 0 is replaced by 0.1105.
  s.bind(QStringLiteral("WheelInertia"), &setup.wheelInertia, 0, -kAny, kAny);
  orDefault(setup.wheelInertia, 0.1105F);
  // Scale limits take any value; a 0 takes the fallback. With a fallback of 0 (YMinF and the EMG
  // minimums), 0 simply stays.
  const auto scale = [&s](const char* name, float* value, float fallback) {
    s.bind(QString::fromLatin1(name), value, 0, -kAny, kAny);
    orDefault(*value, fallback);
  };
  scale("YMinF", &setup.yMinF, 0);
  scale("YMaxF", &setup.yMaxF, 4000);
  scale("YMinAcc", &setup.yMinAcc, -100);
  scale("YMaxAcc", &setup.yMaxAcc, 100);
  scale("YMinVel", &setup.yMinVel, -5);
  scale("YMaxVel", &setup.yMaxVel, 5);
  scale("YMinEMG1", &setup.yMinEmg1, 0);
  scale("YMaxEMG1", &setup.yMaxEmg1, 1.2F);
  scale("YMinEMG2", &setup.yMinEmg2, 0);
  scale("YMaxEMG2", &setup.yMaxEmg2, 200);
  // rect[g] pairs with kGraphs[g]. The velocity graph, for example, binds under the prefix "Vel"
  // with default rectangle {485, 250, 985, 500}.
  for (size_t g = 0; g < kGraphs.size(); ++g) {
    bindGraphRect(s, settingsPrefix(kGraphs[g].family), setup.rect[g], kGraphs[g].rect);
  }
}

}  // namespace kinovar::multichannel_windows
