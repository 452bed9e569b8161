// A program image for the unit's loaders, checked before a single byte goes to the unit: a unit
// left with half a program, or with one that was never meant for it, cannot measure any more.
// Plain C++ without Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kinovar {

enum class FirmwareLoader {
  ByteByByte,  // the older unit's loader: any number of bytes
  Boot,        // the newer unit's boot loader: whole 16-bit words
};

// No unit's program memory holds more than this.
inline constexpr size_t kMaxFirmwareBytes = 256 * 1024;
// An odd image is completed to whole words with the value of erased flash.
inline constexpr uint8_t kFirmwarePadByte = 0xFF;

struct FirmwareImage {
  std::vector<uint8_t> bytes;  // what goes to the loader, padded where it needs whole words
  size_t fileSize = 0;         // the bytes of the file
  bool padded() const { return bytes.size() != fileSize; }
};

enum class FirmwareProblem { None, Unreadable, Empty, TooLarge };

// Reads the whole image file; on any problem image is left empty.
FirmwareProblem loadFirmwareImage(const std::string& path, FirmwareLoader loader, FirmwareImage& image);

// The loaders' images are named after the unit ("kvq..."): the lower-cased path must hold "kvq".
bool firmwareNameValid(std::string_view path);

}  // namespace kinovar
