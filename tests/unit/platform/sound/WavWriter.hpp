#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::sound::fixtures {

/** Writes a silent 16-bit mono WAV file of the given length at 8000 Hz. */
inline void writeWav(const std::filesystem::path& file, int lengthMs) {
  const std::uint32_t rate = 8000;
  const std::uint32_t dataBytes = rate * static_cast<std::uint32_t>(lengthMs) / 1000 * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out << std::string(dataBytes, '\0');
}

}  // namespace platform::sound::fixtures
