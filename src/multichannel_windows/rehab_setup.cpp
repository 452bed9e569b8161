/*
 * Reads the rehab window's settings into a RehabSetup, each under its name, with its default taken
 * from a freshly built RehabSetup. It also supplies the rules that widen a force or velocity scale
 * whose maximum sits too close to its minimum.
 */
#include "multichannel_windows/rehab_setup.h"

#include <limits>

#include "multichannel_windows/graph_rect_setting.h"
#include "trials/window_settings.h"

namespace kinovar::multichannel_windows {
namespace {

// The largest int and float serve as open bounds where a value has no range of its own.
constexpr int32_t kAnyInt = std::numeric_limits<int32_t>::max();
constexpr float kAnyReal = std::numeric_limits<float>::max();

// A value whose default replaces only 0: either side of it is kept.
void bindNonZero(trials::WindowSettings& settings, const char* name, float* value, float fallback) {
  // The value is bound over the whole float range, so only the 0 check below can bring the
  // fallback in.
  settings.bind(QString::fromLatin1(name), value, fallback, -kAnyReal, kAnyReal);
  if (*value == 0) *value = fallback;
}

}  // namespace

void bindRehabSetup(trials::WindowSettings& settings, RehabSetup& s) {
  const RehabSetup d;
  settings.bind(QStringLiteral("DisplacementThreshold"), &s.displacementThreshold, d.displacementThreshold, 1, kAnyInt);
  settings.bind(QStringLiteral("EncoderDescr"), &s.encoderDescr, {});
  settings.bind(QStringLiteral("USEAD"), &s.useAd, 0, 0, 1);
  settings.bind(QStringLiteral("ADCH"), &s.adChannel, d.adChannel, 1, 2);
  settings.bind(QStringLiteral("AD1Type"), &s.ad1Type, d.ad1Type, 2, 5);
  // The range 2..5 lets 3 and 4 through, and these are put back to the default.
  if (s.ad1Type != 2 && s.ad1Type != 5) s.ad1Type = d.ad1Type;
  settings.bind(QStringLiteral("Force1SensorDescr"), &s.force1SensorDescr, {});
  settings.bind(QStringLiteral("AD1Descr"), &s.ad1Descr, {});
  settings.bind(QStringLiteral("Force2SensorDescr"), &s.force2SensorDescr, {});
  settings.bind(QStringLiteral("AD2Descr"), &s.ad2Descr, {});
  bindNonZero(settings, "ForceThreshold", &s.forceThreshold, d.forceThreshold);
  settings.bind(QStringLiteral("UseAngle1"), &s.useAngle1, 0, 0, 1);
  settings.bind(QStringLiteral("Angle1Descr"), &s.angle1Descr, {});
  settings.bind(QStringLiteral("Angle1SensorDescr"), &s.angle1SensorDescr, {});
  bindNonZero(settings, "ExternalLoad", &s.externalLoad, d.externalLoad);
  settings.bind(QStringLiteral("YMinF"), &s.yMinF, d.yMinF, -kAnyReal, kAnyReal);
  // The force maximum must be at least 1, while its minimum may take any value.
  settings.bind(QStringLiteral("YMaxF"), &s.yMaxF, d.yMaxF, 1, kAnyReal);
  bindNonZero(settings, "YMinVel", &s.yMinVel, d.yMinVel);
  bindNonZero(settings, "YMaxVel", &s.yMaxVel, d.yMaxVel);
  bindGraphRect(settings, QStringLiteral("F1"), s.f1Pos, d.f1Pos);
  bindGraphRect(settings, QStringLiteral("Vel"), s.velPos, d.velPos);
  bindGraphRect(settings, QStringLiteral("ANG1"), s.ang1Pos, d.ang1Pos);
  bindGraphRect(settings, QStringLiteral("Loadtrace"), s.loadtracePos, d.loadtracePos);
}

bool ScaleRehabForce(RehabSetup& setup) {
  // The maximum is raised once only: minimum 0 and maximum 150 become 350 and true, while minimum
  // 0 and maximum -500 become -300, still below the minimum.
  if (setup.yMaxF >= setup.yMinF + 200) return false;
  setup.yMaxF += 200;
  return true;
}

bool ScaleRehabVelocity(RehabSetup& setup) {
  // The same rule with 0.2: minimum -5 and maximum -4.9 give about -4.7, with float rounding.
  if (setup.yMaxVel >= setup.yMinVel + 0.2f) return false;
  setup.yMaxVel += 0.2f;
  return true;
}

}  // namespace kinovar::multichannel_windows
