// The external sprint display: a large display on a COM port of its own (9600 baud, 7 data bits,
// even parity, 2 stop bits) that shows each split time. It takes 6-byte frames, STX, four ASCII
// digits and ETX: a time in hundredths of a second, "0000" at each reset, "1234" to test it. The
// port is process-wide: chosen in "Com port for display", open until the program ends, never
// stored. The display never answers, and a write that fails is not reported.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace kinovar {
class UnitPort;
}

namespace kinovar::field_test {

inline constexpr int kDisplayComPorts = 5;  // COM1 to COM5

using DisplayFrame = std::array<uint8_t, 6>;

// The frame of four digits; the value must be 0 to 9999.
DisplayFrame displayFrame(int value);
// A split time (the 4-byte real a run keeps) rounded to hundredths; nothing above 9999 hundredths
// (100.00 s and more).
std::optional<DisplayFrame> displayTimeFrame(float seconds);

class DisplayPort {
 public:
  static DisplayPort& instance();

  // Opens COM k (1 to 5) by its device path and configures it; an open port is closed first. A
  // port that cannot be opened or configured is told ("SetupCommError: ", "SetCommStateError: ")
  // and stays closed. True when it is open.
  bool open(int k);
  void close();
  bool isOpen() const { return port_ != nullptr; }
  int comPort() const { return comPort_; }  // DisplayComPort: the last one chosen, 0 before any

  // Whether COM k can be opened now (ComPortAvailable), probed when the choice window opens.
  static bool available(int k);

  void sendTime(float seconds);   // SendDisplayTime
  void sendZero();                // SendDisplayZero
  void sendTest();                // "Test Display"

 private:
  void send(const DisplayFrame& frame);

  std::unique_ptr<UnitPort> port_;
  int comPort_ = 0;
};

}  // namespace kinovar::field_test
