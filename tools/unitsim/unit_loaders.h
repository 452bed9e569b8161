// The unit's two program loaders, as the simulated unit plays them behind ('N', 'O'):
//  - ByteByByteLoader: 'I' is answered 'B'; 'G' starts an image; 'L' b and 'H' b bring one image
//    byte each, echoed; 'P' writes the page collected; 'A' ends the image; 'S' 'T' is answered 'A'
//    when a whole image was written ('F' otherwise); ('N', 'P') leaves the loader.
//  - BootLoader: 'S' is answered with the identification word; 'e' (erase) and 'm' (page mark)
//    with 'K'; 'c' b and 'C' b bring a low and a high byte, echoed; 'X' leaves the loader; any
//    other byte is echoed ("Send char").
// Faults make a chosen image byte come back wrong, or not at all, so the host's error paths can be
// tried.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "simulated_unit.h"

namespace kinovar::unitsim {

struct LoaderFaults {
  size_t wrongEchoAt = 0;    // the image byte (1 = the first) whose echo is wrong; 0 none
  size_t missingEchoAt = 0;  // the image byte whose echo never comes; 0 none
};

// What both loaders share: the image written so far and the fault switch.
class SimulatedLoader : public ProgramLoader {
 public:
  explicit SimulatedLoader(LoaderFaults faults) : faults_(faults) {}
  // Every image byte the loader has stored, in order.
  std::vector<uint8_t> programmed() const;
  // The loader has been left after a download it accepted.
  bool completed() const;

 protected:
  // Stores one image byte and appends its echo, as the fault switch says.
  void imageByte(uint8_t byte, std::vector<uint8_t>& reply);
  void restart();
  void setCompleted(bool done);

  LoaderFaults faults_;
  size_t count_ = 0;  // image bytes received since the image was started

 private:
  mutable std::mutex mutex_;
  std::vector<uint8_t> image_;
  bool completed_ = false;
};

class ByteByByteLoader final : public SimulatedLoader {
 public:
  explicit ByteByByteLoader(LoaderFaults faults = {}) : SimulatedLoader(faults) {}
  bool onByte(uint8_t byte, std::vector<uint8_t>& reply) override;

 private:
  enum class Expect { Command, Data, LoaderArgument, EndT };
  Expect expect_ = Expect::Command;
  bool started_ = false;
  bool ended_ = false;
  size_t pageBytes_ = 0;  // bytes collected since the last page write
};

class BootLoader final : public SimulatedLoader {
 public:
  explicit BootLoader(LoaderFaults faults = {}) : SimulatedLoader(faults) {}
  bool onByte(uint8_t byte, std::vector<uint8_t>& reply) override;

 private:
  bool dataNext_ = false;
  bool erased_ = false;
};

}  // namespace kinovar::unitsim
