// One port to the measuring unit: a tty (serial port, USB serial converter, or the simulated
// unit's pseudo-terminal) opened exclusively, with a reader thread that drains it into a ring
// buffer so that no frame is lost while a window is busy or a modal dialog is open.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/byte_source.h"

namespace kinovar {

struct PortSettings {
  int baud = 115200;
  int dataBits = 8;
  char parity = 'N';  // 'N', 'E' or 'O'
  int stopBits = 1;
  std::chrono::milliseconds readTimeout{100};   // a read returns what came within this time
  std::chrono::milliseconds writeTimeout{200};  // a write gives up after this time
};

// The receive buffer every port keeps: the unit streams into it between two window ticks.
inline constexpr size_t kReceiveBufferBytes = 4 * 1024 * 1024;

class UnitPort {
 public:
  virtual ~UnitPort() = default;

  // Applies rate, character format and time-outs; false when the port refuses them.
  virtual bool configure(const PortSettings& settings) = 0;
  // Writes within the write time-out; returns the bytes written.
  virtual size_t write(const uint8_t* data, size_t size) = 0;
  // Bytes waiting in the receive buffer.
  virtual size_t bytesWaiting() = 0;
  // Waits up to the read time-out for size bytes and returns those that came (maybe fewer).
  virtual size_t read(uint8_t* data, size_t size) = 0;
  // Takes up to size bytes of those waiting, without waiting for more; `arrivals`, when given, gets
  // when they had come off the line.
  virtual size_t readAvailable(uint8_t* data, size_t size, std::vector<ByteArrival>* arrivals = nullptr) = 0;
  // Waits up to timeout until at least count bytes are waiting.
  virtual bool waitForBytes(size_t count, std::chrono::milliseconds timeout) = 0;
  // Empties the receive buffer.
  virtual void purge() = 0;
  // True once the device has gone away (unplugged, the simulated unit ended).
  virtual bool lost() const = 0;
  // What the receive buffer dropped because it was full, since the last call: how many bytes, and
  // where the break stands among the bytes still waiting (a full buffer drops the newest bytes, so
  // the break comes after every byte it held when the first one was dropped).
  struct Overrun {
    uint64_t droppedBytes = 0;
    uint64_t waitingBefore = 0;  // bytes waiting now that came before the break
  };
  virtual Overrun takeOverrun() = 0;
};

// Opens a tty exclusively: a second open of the same device, in this process or another, fails.
// Null with a reason in error when the device does not exist, is busy or is no tty.
std::unique_ptr<UnitPort> openTtyPort(const std::string& path, std::string* error = nullptr,
                                      size_t receiveBuffer = kReceiveBufferBytes);

// Whether the tty can be opened exclusively right now; it is closed again at once.
bool canOpenTty(const std::string& path);

}  // namespace kinovar
