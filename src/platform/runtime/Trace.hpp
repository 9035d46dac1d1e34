#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::runtime {

/**
 * The runtime's debug trace: one line per call, to stderr unless a test installs its own sink.
 *
 * Secrets are masked where they are written, in the fields that carry them (the login's name and
 * password, a session). As a last guard every line is masked before it leaves: each registered
 * machine-made secret (the cipher key) is replaced by "***", and any "zv_" session login is cut to
 * "zv_***". Short values a person chose (a password) are never registered: matched anywhere they
 * would mangle unrelated text. The same mask serves every other place a line can reach (the page
 * console, the analytics log).
 */
class Trace {
 public:
  using Sink = std::function<void(std::string_view line)>;

  /** Writes one masked line. */
  static void write(std::string_view line);
  /** The text with every secret masked. */
  static std::string mask(std::string_view text);

  /** Registers a machine-made secret (a key) that must never appear in a line; empty values are
   *  ignored. */
  static void addSecret(std::string_view secret);
  /** Forgets every registered secret (tests). */
  static void clearSecrets();

  /** Replaces where lines go; an empty sink restores stderr. Returns the previous sink. */
  static Sink setSink(Sink sink);
};

}  // namespace platform::runtime
