// The force-platform test window's six live graphs: what each shows with which texts, their scales
// from the window's scale entries, the sway graph's zoom, centre and path, and the eyes, side and
// EMG display items.
#include <QAction>
#include <QGroupBox>

#include "charts/live_graph_calls.h"
#include "multichannel_windows/platform_test_window.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {
namespace {

using namespace charts;

struct PlatformGraphCalls {
  void (*putPos)(const GraphRect&);
  int32_t (*status)();
};

// By PlatformGraph.
constexpr std::array<PlatformGraphCalls, kPlatformGraphs> kPlatformCalls{{
    {PlatformPutPos, PlatformStatus},
    {F1PutPos, F1Status},
    {ANG1PutPos, ANG1Status},
    {ANG2PutPos, ANG2Status},
    {EMGsPutPos, EMGsStatus},
    {SwayPutPos, SwayStatus},
}};

constexpr float kPlatformForceSpan = 200;

bool platformGraphOpen(PlatformGraph graph) { return kPlatformCalls[size_t(graph)].status() != 0; }

}  // namespace

void PlatformTestWindow::connectGraphs() {
  test_.hooks.forceScrolling = PlatformUpdate;
  test_.hooks.forceBar = F1Update;
  test_.hooks.angle1 = ANG1Update;
  test_.hooks.angle2 = ANG2Update;
  test_.hooks.emgs = [](std::span<const float, 8> values) { EMGsUpdate(values.data()); };
  test_.hooks.sway = SwayUpdate;
  test_.hooks.restartGraphs = [] {
    for (LiveFamily f : {LiveFamily::Platform, LiveFamily::F1, LiveFamily::ANG1, LiveFamily::ANG2, LiveFamily::EMGs})
      LiveGraph::of(f).resetTime();
  };
  for (int g = 0; g < kPlatformGraphs; ++g) trackGraph(familyOf(PlatformGraph(g)), &setup_.rect[size_t(g)]);
}

// Each item does nothing while its graph is open. An angle in use opens only once its channel
// passes its check; one not in use opens without a check.
void PlatformTestWindow::openGraph(PlatformGraph graph) {
  if (platformGraphOpen(graph)) return;
  if (graph == PlatformGraph::Angle1 && !checkAngleChannel(1)) return;
  if (graph == PlatformGraph::Angle2 && !checkAngleChannel(2)) return;
  kPlatformCalls[size_t(graph)].putPos(setup_.rect[size_t(graph)]);
  LiveGraph::of(familyOf(graph)).setSampleRate(multichannel_test::kPlatformRate);
  switch (graph) {
    case PlatformGraph::ForceScrolling:
      TranslatePlatform(0, graphText("Force Platform"));
      TranslatePlatform(1, graphText("Time[s]"));
      TranslatePlatform(2, graphText("Force[N]"));
      GOPlatform(this, 0);
      applyForceScale();
      return;
    case PlatformGraph::ForceBar:
      GOF1(this, graphText("Force Platform"));
      applyForceScale();
      return;
    case PlatformGraph::Angle1: GOANG1(this, setup_.angle[0].joint.left(20)); return;
    case PlatformGraph::Angle2: GOANG2(this, setup_.angle[1].joint.left(20)); return;
    case PlatformGraph::Emg:
      TranslateEMGs(0, graphText("Electromyography"));
      TranslateEMGs(1, graphText("Time[s]"));
      TranslateEMGs(2, graphText("EMG[mV]"));
      TranslateEMGs(3, graphText("EMG[%]"));
      GOEMGs(this, emgMode());
      applyEmgScale();
      return;
    case PlatformGraph::Sway:
      GOSway(this, test_.calibration.dimX, test_.calibration.dimZ, graphText("XZ-position", 29));
      ZoomSway(swayZoom_);
      return;
  }
}

void PlatformTestWindow::applyForceScale() {
  raiseUpperEnd(setup_.yMinF, setup_.yMaxF, kPlatformForceSpan, yMaxF_);
  if (PlatformStatus()) PlatformScaleY(setup_.yMinF, setup_.yMaxF);
  if (F1Status()) F1ScaleY(setup_.yMinF, setup_.yMaxF);
}

void PlatformTestWindow::applyEmgScale() { applyEmgScaleRule(emgTab_, emgMode() == 1); }

void PlatformTestWindow::zoomSwayIn() {
  if (swayZoom_ >= kLargestSwayZoom) return;
  swayZoom_ *= 2;
  ZoomSway(swayZoom_);
}

void PlatformTestWindow::zoomSwayOut() {
  if (swayZoom_ <= 1) return;
  swayZoom_ /= 2;
  ZoomSway(swayZoom_);
}

// The present centre of pressure is drawn at the graph's centre; the path and its start stay.
void PlatformTestWindow::centreSwayGraph() {
  test_.CentreSwayGraph();
}

// Only while nothing is recorded: the path, the time and the blocks start again from here.
void PlatformTestWindow::resetSwayPath() {
  if (test_.recording()) return;
  test_.ResetPlatformRecording();
  redisplay();
}

void PlatformTestWindow::chooseSwayTestType(int type) {
  for (size_t i = 0; i < swayTypes_.size(); ++i) swayTypes_[i]->setChecked(int(i) + 1 == type);
}

void PlatformTestWindow::chooseSide(int side) {
  for (size_t i = 0; i < sides_.size(); ++i) sides_[i]->setChecked(int(i) + 1 == side);
}

// The mode changes the EMG values from the next frame on, and is stored with a saved test.
void PlatformTestWindow::chooseEmgMode(int mode) { showEmgMode(emgTab_, millivolts_, percent_, mode != 2); }

int32_t PlatformTestWindow::emgMode() const { return percent_->isChecked() ? 2 : 1; }

}  // namespace kinovar::multichannel_windows
