// What the advanced and force-platform tests show beside their graphs, for the window to read
// after each handler and tick: the info line (translated, as shown: a refusal names a sensor in
// any script), the EMG instruction, the START/STOP button and the number of the last test saved.
#pragma once
#include <QString>
#include <cstdint>

#include "translation/tp_str.h"

namespace kinovar::multichannel_test {

// The START/STOP button's font colours as the window gives them (0x00BBGGRR).
inline constexpr uint32_t kStartColour = 0x008000;  // green
inline constexpr uint32_t kStopColour = 0x0000FF;   // red

class TestDisplay {
 public:
  const QString& infoString() const { return infoString_; }         // ?INFOSTRING, translated
  const QString& emgInstruction() const { return emgInstruction_; }  // ?EMGINSTRUCTION
  const QString& buttonText() const { return buttonText_; }          // ?BUTTONSTARTSTOP, untranslated
  uint32_t buttonColour() const { return buttonColour_; }
  int32_t lastTestNumber() const { return lastTestNumber_; }

 protected:
  void setButton(bool stop) {
    buttonText_ = stop ? QStringLiteral("STOP") : QStringLiteral("START");
    buttonColour_ = stop ? kStopColour : kStartColour;
  }

  // The info line says a fixed English text, translated.
  void say(const char* english) { infoString_ = translated(english); }

  QString infoString_;
  QString emgInstruction_;
  QString buttonText_ = QStringLiteral("START");
  uint32_t buttonColour_ = kStartColour;
  int32_t lastTestNumber_ = 0;
};

}  // namespace kinovar::multichannel_test
