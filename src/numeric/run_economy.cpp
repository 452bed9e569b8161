#include "numeric/run_economy.h"

#include <cmath>
#include <cstring>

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
  // 1. Velocity and the measured times.
  r.VH = storedFigure(double(in.DISTANCE) / in.TOTTIME);
  r.TC = in.TC;
  r.TF = in.TF;
  const double v = r.VH;
  const double legScale = double(in.LEGLENGTH) / 0.945;
  // 2.-3. Theoretical flight and contact times.
  r.TFT = storedFigure(legScale * (0.52 * square(v) - 16.6 * v + 240.0) / 1000.0);
  r.TFTFT = storedFigure(percentDifference(r.TF, r.TFT));
  r.TCT = storedFigure(legScale * (1.71 * square(v) - 45.3 * v + 373.0) / 1000.0);
  r.TCTCT = storedFigure(percentDifference(r.TC, r.TCT));
  // 4.-5. Vertical velocity and oscillation.
  r.VV = storedFigure(double(r.TF) * 9.81 / 2.0);
  r.DV = storedFigure(square(r.TF) * 9.81 * 100.0 / 4.0);
  r.DVT = storedFigure(square(r.TFT) * 9.81 * 100.0 / 4.0);
  r.DVDVT = storedFigure(percentDifference(r.DV, r.DVT));
  // 6.-7. Stride frequency and length.
  r.SF = storedFigure(1.0 / (double(r.TC) + r.TF));
  r.SFT = storedFigure(1.0 / (double(r.TCT) + r.TFT));
  r.SFSFT = storedFigure(percentDifference(r.SF, r.SFT));
  r.SL = storedFigure((double(r.TC) + r.TF) * v);
  r.SLT = storedFigure((double(r.TCT) + r.TFT) * v);
  r.SLSLT = storedFigure(percentDifference(r.SL, r.SLT));
  // 8.-10. Work per step and per metre.
  r.LC = storedFigure(v * r.TC);
  r.EKST = storedFigure(v / (double(r.TF) / r.LC * v + 1.0));
  r.EPST = storedFigure(24.06 * square(r.TF));
  r.WORKSTEP = storedFigure((double(r.EKST) + r.EPST) * 1.17);
  r.WORKMETER = storedFigure(double(r.WORKSTEP) / r.SL);
  // 11. The same two terms from the theoretical times.
  r.WORKSTEPT = storedFigure(
      (v / (double(r.TFT) / (v * r.TCT) * v + 1.0) + 24.06 * square(r.TFT)) * 1.17);
  r.WORKMETERT = storedFigure(double(r.WORKSTEPT) / r.SLT);
  r.WMWMT = storedFigure(percentDifference(r.WORKMETER, r.WORKMETERT));
  // 12.-13. Work per minute and oxygen uptake; the theoretical uptake comes first.
  r.WORKTIME = storedFigure(double(r.WORKSTEP) * r.SF * 60.0);
  const double a = in.SEX == 1 ? 0.0792 : 0.0986;
  const double b = in.SEX == 1 ? 0.0746 : 0.0464;
  r.VO2T = storedFigure((r.WORKSTEPT * a + b) * r.SFT * 60.0);
  r.VO2E = storedFigure((r.WORKSTEP * a + b) * r.SF * 60.0);
  r.VO2EVO2T = storedFigure(percentDifference(r.VO2E, r.VO2T));
  // 14.-16. Power and the vertical force figure.
  r.AP = storedFigure(double(r.WORKSTEP) / (double(r.TC) + r.TF));
  r.PI = storedFigure(double(r.WORKSTEP) / r.TC);
  r.FV = storedFigure((double(r.VV) / r.TF + 9.81) * in.BW);
  r.ANGREL = 0;
  r.POSTIME = 0;
}

float runEconomyField(const RunEconomyResult& result, int index) {
  float fields[kRunEconomyFieldCount];
  std::memcpy(fields, &result, sizeof fields);
  return index >= 0 && index < kRunEconomyFieldCount ? fields[index] : 0.0f;
}

}  // namespace kinovar
