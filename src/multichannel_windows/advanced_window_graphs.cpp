// The advanced test window's eight live graphs: what each shows with which texts, their scales
// from the window's scale entries, the EMG display mode and the side.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "charts/live_graph_calls.h"
#include "curve_analysis/graph_parameters.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/multichannel_controls.h"
#include "platform/prompt.h"
#include "testkit/graph_menu.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {
namespace {

using namespace charts;

// The three calls that drive one graph: placing its window, asking whether it is open (a non-zero
// status), and setting its Y range. kCalls holds one entry per AdvancedGraph in enum order, so
// size_t(graph) picks that graph's calls.
struct GraphCalls {
  void (*putPos)(const GraphRect&);
  int32_t (*status)();
  void (*scaleY)(float, float);
};

// By AdvancedGraph.
constexpr std::array<GraphCalls, kAdvancedGraphs> kCalls{{
    {VelPutPos, VelStatus, VelScaleY},
    {LoadtracePutPos, LoadtraceStatus, LoadtraceScaleY},
    {F1PutPos, F1Status, F1ScaleY},
    {F2PutPos, F2Status, F2ScaleY},
    {GtracePutPos, GtraceStatus, GtraceScaleY},
    {ANG1PutPos, ANG1Status, ANG1ScaleY},
    {ANG2PutPos, ANG2Status, ANG2ScaleY},
    {EMGsPutPos, EMGsStatus, EMGsScaleY},
}};

// Spans for raiseUpperEnd: an upper end that is less than the span above the lower end is raised
// by the span. For example, a force range of 0..150 has 0 + 200 > 150, so it becomes 0..350.
constexpr float kForceSpan = 200, kAccelerationSpan = 5, kVelocitySpan = 0.2F;
// The bounds that takeYMaxVel clamps the velocity upper end to.
constexpr float kLowestYMaxVel = 0.2F, kHighestYMaxVel = 500;

// Every open check in this file that goes by AdvancedGraph rests on this status test.
bool graphOpen(AdvancedGraph graph) { return kCalls[size_t(graph)].status() != 0; }

}  // namespace

// Points each of the test's update hooks at a live graph's update call, so samples go to the
// graphs as they arrive. restartGraphs sets every family's time back. Each graph's stored
// rectangle in setup_ is then handed to trackGraph.
void AdvancedTestWindow::connectGraphs() {
  test_.hooks.velocity = VelUpdate;
  test_.hooks.loadTrace = LoadtraceUpdate;
  test_.hooks.force1 = F1Update;
  test_.hooks.force2 = F2Update;
  test_.hooks.acceleration = GtraceUpdate;
  test_.hooks.angle1 = ANG1Update;
  test_.hooks.angle2 = ANG2Update;
  // The hook receives exactly eight values and passes on only their pointer, so EMGsUpdate is
  // given all eight channels.
  test_.hooks.emgs = [](std::span<const float, 8> values) { EMGsUpdate(values.data()); };
  test_.hooks.restartGraphs = [] {
    for (LiveFamily f : {LiveFamily::Vel, LiveFamily::Loadtrace, LiveFamily::Gtrace, LiveFamily::EMGs, LiveFamily::F1,
                         LiveFamily::F2, LiveFamily::ANG1, LiveFamily::ANG2})
      LiveGraph::of(f).resetTime();
  };
  // Counting g from 0 to kAdvancedGraphs - 1 takes the enum values to be those indices, which is
  // the same order kCalls uses.
  for (int g = 0; g < kAdvancedGraphs; ++g) trackGraph(familyOf(AdvancedGraph(g)), &setup_.rect[size_t(g)]);
}

// Hands slot 0 the caption, slot 1 the time-axis title and slot 2 the value-axis title; the EMG
// graph also gets slot 3, the per-cent title. The force bars and the angle gauges get no texts
// here.
void AdvancedTestWindow::handOverTexts(AdvancedGraph graph) {
  switch (graph) {
    case AdvancedGraph::Velocity: {
      // Encoder type 1 is linear. Any other type shows the flywheel in Rev/s, or its energy in
      // Joule when showWork is set; for example, type 2 with showWork 1 gives "Flywheel energy"
      // over "Joule".
      const bool linear = setup_.encoderType == 1;
      const bool energy = !linear && setup_.showWork != 0;
      TranslateVel(0, graphText(linear ? "Velocity" : energy ? "Flywheel energy" : "Flywheel velocity"));
      TranslateVel(1, graphText("Time[s]"));
      TranslateVel(2, graphText(linear ? "Velocity[m/s]" : energy ? "Joule" : "Rev/s"));
      return;
    }
    case AdvancedGraph::ForceTrace:
      TranslateLoadtrace(0, graphText("Force"));
      TranslateLoadtrace(1, graphText("Time[s]"));
      TranslateLoadtrace(2, graphText("Force[N]"));
      return;
    case AdvancedGraph::Acceleration:
      TranslateGtrace(0, graphText("Acceleration"));
      TranslateGtrace(1, graphText("Time[s]"));
      TranslateGtrace(2, graphText("Acceleration[m/s2]"));
      return;
    case AdvancedGraph::Emg:
      TranslateEMGs(0, graphText("Electromyography"));
      TranslateEMGs(1, graphText("Time[s]"));
      TranslateEMGs(2, graphText("EMG[mV]"));
      TranslateEMGs(3, graphText("EMG[%]"));
      return;
    default: return;
  }
}

// The live EMG graph draws the channels in use, named and coloured as the stored test's EMG graph
// will draw them; a channel without a muscle name keeps its channel name.
void AdvancedTestWindow::showEmgCurves() {
  // Each colour is chosen by the number of curves already added, not by the channel index. If
  // channels 2 and 5 are the ones in use, they get the first and second colours, and the colours
  // wrap around the palette's size.
  std::vector<LiveCurve> curves;
  for (size_t i = 0; i < emgTab_.channels.size(); ++i) {
    if (!emgTab_.channels[i].use->isChecked()) continue;
    const QString muscle = emgTab_.channels[i].muscle->text().trimmed();
    // A channel at index 0 with an empty muscle name is named "EMG1".
    curves.push_back({.channel = int(i),
                      .name = muscle.isEmpty() ? QStringLiteral("EMG%1").arg(i + 1) : curve_analysis::legendOf(muscle),
                      .color = curve_analysis::kEmgCurveColours[curves.size() % curve_analysis::kEmgCurveColours.size()]});
  }
  LiveGraph::of(LiveFamily::EMGs).showCurves(std::move(curves));
}

// Returns at once when the graph is already open. The scale step comes last because every apply
// function scales only an open graph.
void AdvancedTestWindow::openGraph(AdvancedGraph graph) {
  if (graphOpen(graph)) return;
  handOverTexts(graph);
  const bool angle = graph == AdvancedGraph::Angle1 || graph == AdvancedGraph::Angle2;
  // n is the angle number (1 or 2) and indexes setup_.angle at n - 1; for graphs other than the
  // angles it is 1 and is not used.
  const int n = graph == AdvancedGraph::Angle2 ? 2 : 1;
  // An angle in use opens only once its sensor and joint are named and the register holds the
  // sensor; one not in use opens without a check.
  if (angle && setup_.angle[size_t(n - 1)].use != 0) {
    const AngleSetup& s = setup_.angle[size_t(n - 1)];
    const char* refusal = s.sensor.trimmed().isEmpty() ? "Select Angle sensor to use"
                          : s.joint.trimmed().isEmpty() ? "Name joint to measure"
                                                        : nullptr;
    // A missing sensor is reported before a missing joint, so only one message shows. A failed
    // lookupAngleSensor also stops the opening, but no prompt is raised here.
    if (refusal) PromptService::tell(QString::fromLatin1(refusal), QStringLiteral("Error"), PromptIcon::Exclamation);
    if (refusal || !lookupAngleSensor(n)) return;
  }
  const charts::GraphRect& stored = setup_.rect[size_t(graph)];
  // Without a screen, the stored rectangle is used unchanged.
  kCalls[size_t(graph)].putPos(screen() ? besideWindow(stored, frameGeometry(), screen()->availableGeometry()) : stored);
  LiveGraph::of(familyOf(graph)).setSampleRate(rate_);
  switch (graph) {
    case AdvancedGraph::Velocity: GOVel(this, 0); break;
    case AdvancedGraph::ForceTrace: GOLoadtrace(this, 0); break;
    // The force bars are captioned by their AD channel's description, the angle gauges by the
    // joint name, and the EMG graph is given the display mode (1 for mV, 2 for per cent).
    case AdvancedGraph::ForceBar1: GOF1(this, setup_.ad[0].description); break;
    case AdvancedGraph::ForceBar2: GOF2(this, setup_.ad[1].description); break;
    case AdvancedGraph::Acceleration: GOGtrace(this, 0); break;
    case AdvancedGraph::Angle1: GOANG1(this, setup_.angle[0].joint); break;
    case AdvancedGraph::Angle2: GOANG2(this, setup_.angle[1].joint); break;
    case AdvancedGraph::Emg: GOEMGs(this, emgMode()); break;
  }
  switch (graph) {
    case AdvancedGraph::Velocity: applyVelocityScale(); break;
    case AdvancedGraph::ForceTrace:
    case AdvancedGraph::ForceBar1:
    case AdvancedGraph::ForceBar2: applyForceScale(); break;
    case AdvancedGraph::Acceleration: applyAccelerationScale(); break;
    case AdvancedGraph::Emg: applyEmgScale(); break;
    default: break;  // the angle gauges have a scale of their own
  }
}

// Ticks each display-menu item whose graph is open, mapping an item to its graph through
// GraphMenu::graphOf.
void AdvancedTestWindow::markOpenGraphs(QMenu* display) {
  for (QAction* item : display->actions())
    item->setChecked(graphOpen(AdvancedGraph(testkit::GraphMenu::graphOf(item))));
}

// The force trace and both bars share one range: it is raised once, then sent to each of the three
// that is open.
void AdvancedTestWindow::applyForceScale() {
  raiseUpperEnd(setup_.yMinF, setup_.yMaxF, kForceSpan, yMaxF_);
  for (AdvancedGraph g : {AdvancedGraph::ForceTrace, AdvancedGraph::ForceBar1, AdvancedGraph::ForceBar2})
    if (graphOpen(g)) kCalls[size_t(g)].scaleY(setup_.yMinF, setup_.yMaxF);
}

void AdvancedTestWindow::applyAccelerationScale() {
  raiseUpperEnd(setup_.yMinAcc, setup_.yMaxAcc, kAccelerationSpan, yMaxAcc_);
  if (GtraceStatus()) GtraceScaleY(setup_.yMinAcc, setup_.yMaxAcc);
}

void AdvancedTestWindow::applyVelocityScale() {
  raiseUpperEnd(setup_.yMinVel, setup_.yMaxVel, kVelocitySpan, yMaxVel_);
  if (VelStatus()) VelScaleY(setup_.yMinVel, setup_.yMaxVel);
}

void AdvancedTestWindow::applyEmgScale() { applyEmgScaleRule(emgTab_, emgMode() == 1); }

// An accepted ?YMAXVEL is held between 0.2 and 500.
void AdvancedTestWindow::takeYMaxVel() {
  const float held = std::clamp(setup_.yMaxVel, kLowestYMaxVel, kHighestYMaxVel);
  if (held != setup_.yMaxVel) {
    setup_.yMaxVel = held;
    const QSignalBlocker quiet(yMaxVel_);
    yMaxVel_->setValue(held);
  }
  applyVelocityScale();
}

// The encoder type or the flywheel energy changed: the velocity graph's texts and range follow.
void AdvancedTestWindow::encoderTextsChanged() {
  handOverTexts(AdvancedGraph::Velocity);
  // A linear encoder gets an upper end of 5. Type 2 gets 500 for energy and 35 otherwise. Other
  // types keep their value. The scale rule may still raise the result when yMinVel is too close to
  // it.
  if (setup_.encoderType == 1) setup_.yMaxVel = 5;
  if (setup_.encoderType == 2) setup_.yMaxVel = setup_.showWork != 0 ? 500 : 35;
  {
    const QSignalBlocker quiet(yMaxVel_);
    yMaxVel_->setValue(setup_.yMaxVel);
  }
  applyVelocityScale();
}

// Mode 2 is per cent; any other mode number shows millivolts.
void AdvancedTestWindow::chooseEmgMode(int mode) { showEmgMode(emgTab_, millivolts_, percent_, mode != 2); }

// Returns 1 whenever the per-cent item is not ticked, including when neither item is ticked.
int32_t AdvancedTestWindow::emgMode() const { return percent_->isChecked() ? 2 : 1; }

void AdvancedTestWindow::chooseSide(int side) {
  // Sides are numbered from 1. A side outside 1..sides_.size() leaves every box unticked.
  for (size_t i = 0; i < sides_.size(); ++i) sides_[i]->setChecked(int(i) + 1 == side);
}

// Returns the first ticked side, or 1 when none is ticked.
int AdvancedTestWindow::shownSide() const {
  for (size_t i = 0; i < sides_.size(); ++i)
    if (sides_[i]->isChecked()) return int(i) + 1;
  return 1;
}

// The live graphs' time axes count at the rate the unit sends.
void AdvancedTestWindow::setGraphRate(int framesPerSecond) {
  // Sets the rate on the family of each of the kAdvancedGraphs graphs.
  for (int g = 0; g < kAdvancedGraphs; ++g) LiveGraph::of(familyOf(AdvancedGraph(g))).setSampleRate(framesPerSecond);
}

}  // namespace kinovar::multichannel_windows
