/*
 * Loads a firmware file into memory only after its size is known and within bounds. For the boot
 * loader it pads the image to whole words, and it checks that the file's name carries the unit's
 * tag. Each failure returns its own FirmwareProblem and leaves the image empty.
 */
#include "link/firmware_image.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kinovar {

FirmwareProblem loadFirmwareImage(const std::string& path, FirmwareLoader loader, FirmwareImage& image) {
  image = {};
  std::error_code error;
  // A path that is missing or not a regular file, or any filesystem error, counts as Unreadable.
  if (!std::filesystem::is_regular_file(path, error)) return FirmwareProblem::Unreadable;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return FirmwareProblem::Unreadable;
  if (size == 0) return FirmwareProblem::Empty;
  if (size > kMaxFirmwareBytes) return FirmwareProblem::TooLarge;

  std::ifstream file(path, std::ios::binary);  // read only: the image is never written
  if (!file) return FirmwareProblem::Unreadable;
  std::vector<uint8_t> bytes(size);
  file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  // A file that changed size while it was read is not the file that was checked.
  if (file.gcount() != std::streamsize(size) || file.peek() != std::ifstream::traits_type::eof())
    return FirmwareProblem::Unreadable;
  image.fileSize = bytes.size();
  // A 1001-byte file for Boot becomes 1002 bytes ending in 0xFF, while fileSize stays 1001, so
  // padded() is true.
  if (loader == FirmwareLoader::Boot && bytes.size() % 2 != 0) bytes.push_back(kFirmwarePadByte);
  image.bytes = std::move(bytes);
  return FirmwareProblem::None;
}

bool firmwareNameValid(std::string_view path) {
  std::string lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // The match may be anywhere in the path, directories included, so "/FW/KVQ2.bin" passes.
  return lower.find("kvq") != std::string::npos;
}

}  // namespace kinovar
