#include "numeric/run_economy.h"

#include <cmath>
#include <cstring>

#include "core/decimal_rounding.h"

namespace kinovar {

namespace {

// A figure as stored: rounded to single precision, 0 where a zero divisor left it undefined.
float storedFigure(double value) {
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

double square(double x) { return x * x; }

double percentDifference(double measured, double theoretical) {
  return measured * 100.0 / theoretical - 100.0;
}

}  // namespace

void RunEconomyCalc(RunEconomyResult& r, const RunEconomyInput& in) {
  // Each figure is kept as a 4-byte real, and a later step reads it as the decimal it was stored
  // for (d), as a report prints it: 2.6 m in 1.6 s is 1.625 m/s, never the 1.6249999 of the reals'
  // binary values.
  const auto d = [](float stored) { return storedDecimal(stored); };
  // 1. Velocity and the measured times.
  r.VH = storedFigure(in.DISTANCE / in.TOTTIME);
  r.TC = storedFigure(in.TC);
  r.TF = storedFigure(in.TF);
  const double v = d(r.VH), tc = d(r.TC), tf = d(r.TF);
  const double legScale = in.LEGLENGTH / 0.945;
  // 2.-3. Theoretical flight and contact times.
  r.TFT = storedFigure(legScale * (0.52 * square(v) - 16.6 * v + 240.0) / 1000.0);
  const double tft = d(r.TFT);
  r.TFTFT = storedFigure(percentDifference(tf, tft));
  r.TCT = storedFigure(legScale * (1.71 * square(v) - 45.3 * v + 373.0) / 1000.0);
  const double tct = d(r.TCT);
  r.TCTCT = storedFigure(percentDifference(tc, tct));
  // 4.-5. Vertical velocity and oscillation.
  r.VV = storedFigure(tf * 9.81 / 2.0);
  r.DV = storedFigure(square(tf) * 9.81 * 100.0 / 4.0);
  r.DVT = storedFigure(square(tft) * 9.81 * 100.0 / 4.0);
  r.DVDVT = storedFigure(percentDifference(d(r.DV), d(r.DVT)));
  // 6.-7. Stride frequency and length.
  r.SF = storedFigure(1.0 / (tc + tf));
  r.SFT = storedFigure(1.0 / (tct + tft));
  r.SFSFT = storedFigure(percentDifference(d(r.SF), d(r.SFT)));
  r.SL = storedFigure((tc + tf) * v);
  r.SLT = storedFigure((tct + tft) * v);
  r.SLSLT = storedFigure(percentDifference(d(r.SL), d(r.SLT)));
  // 8.-10. Work per step and per metre.
  r.LC = storedFigure(v * tc);
  r.EKST = storedFigure(v / (tf / d(r.LC) * v + 1.0));
  r.EPST = storedFigure(24.06 * square(tf));
  r.WORKSTEP = storedFigure((d(r.EKST) + d(r.EPST)) * 1.17);
  const double workStep = d(r.WORKSTEP);
  r.WORKMETER = storedFigure(workStep / d(r.SL));
  // 11. The same two terms from the theoretical times.
  r.WORKSTEPT = storedFigure((v / (tft / (v * tct) * v + 1.0) + 24.06 * square(tft)) * 1.17);
  r.WORKMETERT = storedFigure(d(r.WORKSTEPT) / d(r.SLT));
  r.WMWMT = storedFigure(percentDifference(d(r.WORKMETER), d(r.WORKMETERT)));
  // 12.-13. Work per minute and oxygen uptake; the theoretical uptake comes first.
  r.WORKTIME = storedFigure(workStep * d(r.SF) * 60.0);
  const double a = in.SEX == 1 ? 0.0792 : 0.0986;
  const double b = in.SEX == 1 ? 0.0746 : 0.0464;
  r.VO2T = storedFigure((d(r.WORKSTEPT) * a + b) * d(r.SFT) * 60.0);
  r.VO2E = storedFigure((workStep * a + b) * d(r.SF) * 60.0);
  r.VO2EVO2T = storedFigure(percentDifference(d(r.VO2E), d(r.VO2T)));
  // 14.-16. Power and the vertical force figure.
  r.AP = storedFigure(workStep / (tc + tf));
  r.PI = storedFigure(workStep / tc);
  r.FV = storedFigure((d(r.VV) / tf + 9.81) * in.BW);
  r.ANGREL = 0;
  r.POSTIME = 0;
}

float runEconomyField(const RunEconomyResult& result, int index) {
  float fields[kRunEconomyFieldCount];
  std::memcpy(fields, &result, sizeof fields);
  return index >= 0 && index < kRunEconomyFieldCount ? fields[index] : 0.0f;
}

}  // namespace kinovar
