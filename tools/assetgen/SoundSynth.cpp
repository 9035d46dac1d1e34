#include "SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>

namespace tools::assetgen {

namespace {

constexpr float kRate = static_cast<float>(SoundSynth::kRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

enum class Wave { Sine, Triangle, Square };

using Buffer = std::vector<float>;

Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f); }

float wave(Wave shape, float phase) {
  const float s = std::sin(phase);
  switch (shape) {
    case Wave::Triangle: return std::asin(s) * 2.0f / std::numbers::pi_v<float>;
    case Wave::Square: return std::tanh(4.0f * s);  // softened, so it buzzes without aliasing harshly
    case Wave::Sine: break;
  }
  return s;
}

// A tone gliding from f0 to f1, with a short attack and an exponential decay (time constant `decay`).
void tone(Buffer& b, float start, float length, float f0, float f1, float amp, Wave shape = Wave::Sine,
          float decay = 1e9f, float attack = 0.004f, float vibrato = 0.0f) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = f0 + (f1 - f0) * (t / length) + vibrato * std::sin(kTwoPi * 6.0f * t);
    phase += kTwoPi * f / kRate;
    const float env = std::min(1.0f, t / attack) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.01f);
    b[first + i] += amp * env * wave(shape, phase);
  }
}

// A bell or coin: a few inharmonic partials, each fading on its own.
void bell(Buffer& b, float start, float f, float amp, float length) {
  tone(b, start, length, f, f, amp, Wave::Sine, length / 3.0f, 0.002f);
  tone(b, start, length, f * 2.76f, f * 2.76f, amp * 0.4f, Wave::Sine, length / 6.0f, 0.002f);
  tone(b, start, length, f * 5.4f, f * 5.4f, amp * 0.2f, Wave::Sine, length / 10.0f, 0.002f);
}

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
  float next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }
  float uniform() { return (next() + 1.0f) / 2.0f; }

 private:
  std::uint32_t _state;
};

// A burst of noise through a one-pole low-pass (`smooth` 0 = bright, towards 1 = dull), minus its own
// lower band when `bright` is set.
void burst(Buffer& b, Noise& noise, float start, float length, float amp, float smooth, float decay,
           bool bright = false) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  float low = 0.0f, lower = 0.0f;
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    low += (1.0f - smooth) * (noise.next() - low);
    lower += 0.05f * (low - lower);
    const float sample = bright ? low - lower : low;
    b[first + i] += amp * sample * std::exp(-t / decay) * std::min(1.0f, t / 0.001f);
  }
}

void flick(Buffer& b, Noise& n, float start, float amp) {
  burst(b, n, start, 0.07f, amp, 0.2f, 0.018f, true);
  tone(b, start, 0.03f, 2400, 1500, amp * 0.25f, Wave::Sine, 0.008f, 0.001f);
}

void chip(Buffer& b, Noise& n, float start, float pitch, float amp) {
  burst(b, n, start, 0.02f, amp * 0.6f, 0.1f, 0.004f, true);
  bell(b, start, 2200 * pitch, amp * 0.5f, 0.09f);
  bell(b, start + 0.012f, 3100 * pitch, amp * 0.35f, 0.07f);
}

void clap(Buffer& b, Noise& n, float start, float amp) {
  burst(b, n, start, 0.04f, amp, 0.35f, 0.008f, true);
  burst(b, n, start + 0.006f, 0.03f, amp * 0.6f, 0.35f, 0.006f, true);
}

const float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kC6 = 1046.5f, kG4 = 392.0f;

using Recipe = std::function<Buffer(Noise&)>;

const std::map<std::string, Recipe>& recipes() {
  static const std::map<std::string, Recipe> table = {
      {"com.quenta.videopoker.audio.Flip",
       [](Noise& n) {
         Buffer b = silence(0.12f);
         flick(b, n, 0.0f, 0.9f);
         return b;
       }},
      {"com.quenta.videopoker.audio.Error",
       [](Noise&) {
         Buffer b = silence(0.42f);
         tone(b, 0.0f, 0.16f, 220, 210, 0.5f, Wave::Square);
         tone(b, 0.18f, 0.24f, 160, 150, 0.5f, Wave::Square, 0.2f);
         return b;
       }},
      {"com.quenta.videopoker.audio.BetSound",
       [](Noise& n) {
         Buffer b = silence(0.16f);
         chip(b, n, 0.0f, 1.0f, 0.8f);
         return b;
       }},
      {"click",
       [](Noise& n) {
         Buffer b = silence(0.05f);
         burst(b, n, 0.0f, 0.015f, 0.7f, 0.1f, 0.003f, true);
         tone(b, 0.0f, 0.03f, 1000, 900, 0.4f, Wave::Sine, 0.008f, 0.001f);
         return b;
       }},
      {"com.quenta.videopoker.audio.BetMaxSound",
       [](Noise& n) {
         Buffer b = silence(0.45f);
         for (int i = 0; i < 3; ++i) chip(b, n, 0.08f * i, 1.0f + 0.12f * i, 0.7f);
         bell(b, 0.26f, kC6, 0.5f, 0.18f);
         return b;
       }},
      {"com.quenta.videopoker.audio.Cards",
       [](Noise& n) {
         Buffer b = silence(0.5f);
         for (int i = 0; i < 5; ++i) flick(b, n, 0.075f * i, 0.75f + 0.05f * (i % 2));
         return b;
       }},
      {"com.quenta.videopoker.audio.Hold",
       [](Noise&) {
         Buffer b = silence(0.12f);
         tone(b, 0.0f, 0.11f, 660, 990, 0.6f, Wave::Triangle, 0.08f);
         return b;
       }},
      {"com.quenta.videopoker.audio.Unhold",
       [](Noise&) {
         Buffer b = silence(0.12f);
         tone(b, 0.0f, 0.11f, 990, 660, 0.6f, Wave::Triangle, 0.08f);
         return b;
       }},
      {"com.quenta.videopoker.audio.Finish",
       [](Noise&) {
         Buffer b = silence(0.8f);
         const float notes[] = {kC5, kE5, kG5, kC6};
         for (int i = 0; i < 4; ++i) bell(b, 0.11f * i, notes[i], 0.45f, i == 3 ? 0.45f : 0.2f);
         return b;
       }},
      {"com.quenta.videopoker.audio.IncrementSound",
       [](Noise&) {
         Buffer b = silence(0.26f);
         bell(b, 0.0f, 1318.5f, 0.5f, 0.25f);
         bell(b, 0.05f, 1975.5f, 0.35f, 0.2f);
         return b;
       }},
      {"com.quenta.videopoker.audio.NoPremioJoJo",
       [](Noise&) {
         Buffer b = silence(1.05f);
         const float notes[] = {392.0f, 370.0f, 349.2f};
         for (int i = 0; i < 3; ++i) tone(b, 0.2f * i, 0.19f, notes[i], notes[i], 0.45f, Wave::Triangle, 0.4f);
         tone(b, 0.6f, 0.45f, 330.0f, 310.0f, 0.45f, Wave::Triangle, 0.5f, 0.004f, 6.0f);
         return b;
       }},
      {"com.quenta.videopoker.audio.ButtonClick",
       [](Noise& n) {
         Buffer b = silence(0.06f);
         burst(b, n, 0.0f, 0.02f, 0.6f, 0.2f, 0.004f, true);
         tone(b, 0.0f, 0.04f, 700, 600, 0.45f, Wave::Sine, 0.01f, 0.001f);
         return b;
       }},
      {"com.quenta.videopoker.audio.Applause",
       [](Noise& n) {
         Buffer b = silence(2.2f);
         for (int i = 0; i < 140; ++i) {
           const float t = 2.0f * std::sqrt(n.uniform()) * n.uniform();  // dense early, thinning out
           clap(b, n, t, 0.25f + 0.2f * n.uniform());
         }
         return b;
       }},
      {"com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotSpin",
       [](Noise& n) {
         // One second that loops without a seam: whole cycles of the hum, ticks on a 50 ms grid.
         Buffer b = silence(1.0f);
         for (std::size_t i = 0; i < b.size(); ++i)
           b[i] += 0.12f * std::sin(kTwoPi * 110.0f * static_cast<float>(i) / kRate);
         for (int i = 0; i < 20; ++i) {
           burst(b, n, 0.05f * i, 0.012f, 0.45f, 0.15f, 0.003f, true);
           tone(b, 0.05f * i, 0.02f, 900, 850, 0.2f, Wave::Sine, 0.006f, 0.001f);
         }
         return b;
       }},
      {"com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotRollStop",
       [](Noise& n) {
         Buffer b = silence(0.25f);
         tone(b, 0.0f, 0.18f, 140, 60, 0.8f, Wave::Sine, 0.06f, 0.002f);
         burst(b, n, 0.0f, 0.05f, 0.5f, 0.6f, 0.015f);
         return b;
       }},
      {"com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotPrizeWin",
       [](Noise&) {
         Buffer b = silence(1.4f);
         const float notes[] = {kG4, kC5, kE5, kG5};
         for (int i = 0; i < 4; ++i) {
           tone(b, 0.12f * i, 0.12f, notes[i], notes[i], 0.25f, Wave::Square, 0.3f);
           tone(b, 0.12f * i, 0.12f, notes[i] * 2, notes[i] * 2, 0.15f, Wave::Sine, 0.3f);
         }
         for (float f : {kC5, kE5, kG5, kC6}) tone(b, 0.5f, 0.85f, f, f, 0.16f, Wave::Triangle, 0.5f, 0.01f, 3.0f);
         return b;
       }},
  };
  return table;
}

std::uint32_t seedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

const std::vector<std::string>& SoundSynth::names() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (const auto& [name, recipe] : recipes()) v.push_back(name);
    return v;
  }();
  return all;
}

std::vector<float> SoundSynth::synthesize(const std::string& name) const {
  auto it = recipes().find(name);
  if (it == recipes().end()) return {};
  Noise noise(seedOf(name));
  Buffer b = it->second(noise);
  float peak = 0.0f;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f)
    for (float& s : b) s *= 0.7f / peak;
  return b;
}

bool SoundSynth::writeWav(const std::string& file, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  auto u32 = [&](std::uint32_t v) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(bytes), 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<const char*>(bytes), 2);
  };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(SoundSynth::kRate);
  u32(SoundSynth::kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : samples)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  return static_cast<bool>(out);
}

}  // namespace tools::assetgen
