// The live graphs under the names the test windows call them by: prefix plus operation
// (VelPutPos, GOVel, VelUpdate ...), one prefix per signal family. Each is one line over the
// family's LiveGraph (live_graph.h), whose comments tell what the operations do.
#pragma once
#include <QString>

#include "charts/live_graph.h"

namespace kinovar::charts {

// PutPos, GetPos, Status, ScaleY, ResetTime: every family.
#define KINOVAR_LIVE_GRAPH_COMMON(P)                                                            \
  inline void P##PutPos(const GraphRect& rect) { LiveGraph::of(LiveFamily::P).putPos(rect); } \
  inline GraphRect P##GetPos() { return LiveGraph::of(LiveFamily::P).getPos(); }              \
  inline int32_t P##Status() { return LiveGraph::of(LiveFamily::P).status() ? 1 : 0; }        \
  inline void P##ScaleY(float lower, float upper) { LiveGraph::of(LiveFamily::P).scaleY(lower, upper); } \
  inline void P##ResetTime() { LiveGraph::of(LiveFamily::P).resetTime(); }

// Translate and one-value Update: the scrolling traces.
#define KINOVAR_LIVE_GRAPH_TRACE(P)                                                                       \
  inline void Translate##P(int slot, const QString& text) { LiveGraph::of(LiveFamily::P).setTitle(slot, text); } \
  inline void P##Update(float value) { LiveGraph::of(LiveFamily::P).update(value); }                             \
  inline void GO##P(QWidget* parent, int32_t) { LiveGraph::of(LiveFamily::P).open(parent); }

// One-value Update and a caption given when opening: force bars and angle gauges.
#define KINOVAR_LIVE_GRAPH_CAPTIONED(P)                                                       \
  inline void P##Update(float value) { LiveGraph::of(LiveFamily::P).update(value); }         \
  inline void GO##P(QWidget* parent, const QString& caption) {                               \
    LiveGraph::of(LiveFamily::P).setTitle(0, caption);                                      \
    LiveGraph::of(LiveFamily::P).open(parent);                                               \
  }

KINOVAR_LIVE_GRAPH_COMMON(Vel)
KINOVAR_LIVE_GRAPH_COMMON(Loadtrace)
KINOVAR_LIVE_GRAPH_COMMON(Gtrace)
KINOVAR_LIVE_GRAPH_COMMON(EMGs)
KINOVAR_LIVE_GRAPH_COMMON(F1)
KINOVAR_LIVE_GRAPH_COMMON(F2)
KINOVAR_LIVE_GRAPH_COMMON(ANG1)
KINOVAR_LIVE_GRAPH_COMMON(ANG2)
KINOVAR_LIVE_GRAPH_COMMON(Platform)
KINOVAR_LIVE_GRAPH_COMMON(Sway)
KINOVAR_LIVE_GRAPH_COMMON(Pos)

KINOVAR_LIVE_GRAPH_TRACE(Vel)
KINOVAR_LIVE_GRAPH_TRACE(Loadtrace)
KINOVAR_LIVE_GRAPH_TRACE(Gtrace)
KINOVAR_LIVE_GRAPH_TRACE(Platform)

KINOVAR_LIVE_GRAPH_CAPTIONED(F1)
KINOVAR_LIVE_GRAPH_CAPTIONED(F2)
KINOVAR_LIVE_GRAPH_CAPTIONED(ANG1)
KINOVAR_LIVE_GRAPH_CAPTIONED(ANG2)

#undef KINOVAR_LIVE_GRAPH_COMMON
#undef KINOVAR_LIVE_GRAPH_TRACE
#undef KINOVAR_LIVE_GRAPH_CAPTIONED

// EMG: eight channels, opened in a display mode (1 millivolt, 2 per cent) that can change later.
inline void TranslateEMGs(int slot, const QString& text) { LiveGraph::of(LiveFamily::EMGs).setTitle(slot, text); }
inline void GOEMGs(QWidget* parent, int32_t mode) {
  LiveGraph::of(LiveFamily::EMGs).setEmgMode(mode == 2 ? EmgMode::Percent : EmgMode::Millivolt);
  LiveGraph::of(LiveFamily::EMGs).open(parent);
}
inline void EMGsSetMode(int32_t mode) {
  LiveGraph::of(LiveFamily::EMGs).setEmgMode(mode == 2 ? EmgMode::Percent : EmgMode::Millivolt);
}
inline void EMGsUpdate(const float* eightChannels) { LiveGraph::of(LiveFamily::EMGs).updateEmg(eightChannels); }

// Sway: the platform's size and a caption when opening; the centre of pressure per frame.
inline void GOSway(QWidget* parent, int32_t sizeX, int32_t sizeZ, const QString& caption) {
  LiveGraph& sway = LiveGraph::of(LiveFamily::Sway);
  sway.setPlatformSize(sizeX, sizeZ);
  sway.setTitle(0, caption);
  sway.open(parent);
}
inline void SwayUpdate(float x, float z) { LiveGraph::of(LiveFamily::Sway).updateSway(x, z); }
inline void ZoomSway(int32_t factor) { LiveGraph::of(LiveFamily::Sway).zoomSway(factor); }

// Position bar.
inline void GOPos(QWidget* parent) { LiveGraph::of(LiveFamily::Pos).open(parent); }
inline void PosUpdate(float value) { LiveGraph::of(LiveFamily::Pos).update(value); }

}  // namespace kinovar::charts
