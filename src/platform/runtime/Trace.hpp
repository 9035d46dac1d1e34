#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::runtime {

/**
 * The runtime's debug trace: one line per call, to stderr unless a test installs its own sink.
 *
 * Every line is masked before it leaves: each registered secret (cipher key, password, session) is
 * replaced by "***", and any "zv_" session login is cut to "zv_***", so no line can carry a secret
 * even when a caller forgets. The same mask serves every other place a line can reach (the page
 * console, the analytics log).
 */
class Trace {
 public:
  using Sink = std::function<void(std::string_view line)>;

  /** Writes one masked line. */
  static void write(std::string_view line);
  /** The text with every secret masked. */
  static std::string mask(std::string_view text);

  /** Registers a value that must never appear in a line; empty values are ignored. */
  static void addSecret(std::string_view secret);
  /** Forgets every registered secret (tests). */
  static void clearSecrets();

  /** Replaces where lines go; an empty sink restores stderr. Returns the previous sink. */
  static Sink setSink(Sink sink);
};

}  // namespace platform::runtime
