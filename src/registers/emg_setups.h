// A person's stored EMG set-ups (table EMGCalibration3): which of the eight EMG channels are in
// use, the muscle each measures and its normalisation maximum, so that the electrodes of a person
// are named and scaled alike at the next visit. The multichannel test windows save their
// channels as a new set-up and recall one through the picker BrowseEMGCal3.
#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "browse_form/browse_layout.h"

class QWidget;

namespace kinovar::registers {

struct EmgChannelSetup {
  bool used = false;
  QString muscle;
  uint16_t maximum = 0;  // raw units
};
// The eight EMG channels of a test window.
using EmgSetup = std::array<EmgChannelSetup, 8>;

// What the picker leaves its caller (process-wide, as the menu actions of every window read it).
struct EmgSetupChoice {
  int64_t position = 0;    // EMGSetupPosition: the row id of the chosen EMGCalibration3 record
  bool cancelled = false;  // EMGSetupCancelled: the picker was left without a choice
};
EmgSetupChoice& emgSetupChoice();

browse_form::BrowseLayout emgSetupPicker();

// Stores `setup` as a new set-up of `person` with today's date and time, also when it is unchanged.
// Without a person it says "Select person" and stores nothing. False when nothing was stored.
bool SaveEmgSetup(int32_t person, const EmgSetup& setup);
// The picker over the set-ups of `person`: Select leaves the row chosen in emgSetupChoice();
// Close, Escape or the window frame leave it cancelled.
void BrowseEMGCal3(int32_t person, QWidget* parent = nullptr);
// The picker, then the chosen set-up copied into `setup` (all eight channels). False, with
// `setup` untouched, when the picker was closed or no person is chosen ("Select person").
bool RecallEmgSetup(int32_t person, EmgSetup& setup, QWidget* parent = nullptr);

}  // namespace kinovar::registers
