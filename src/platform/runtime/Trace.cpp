/*
 * Masks sensitive parts of a text and writes the result as a line to the sink or to stderr. The
 * registered secrets and the sink live in one process-wide state that all the methods share. write
 * passes each line through mask first, so a sink receives only masked text.
 */
#include "platform/runtime/Trace.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace platform::runtime {

namespace {

struct TraceState {
  std::vector<std::string> secrets;  // longest first, so a secret inside another is masked whole
  Trace::Sink sink;
};

TraceState& state() {
  static TraceState s;
  return s;
}

constexpr std::string_view kMask = "***";
constexpr std::string_view kSessionPrefix = "zv_";

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Needs pos <= text.size(): the subtraction is unsigned and would wrap round beyond that.
bool matchesAt(std::string_view text, std::size_t pos, std::string_view needle) {
  if (text.size() - pos < needle.size()) return false;
  for (std::size_t i = 0; i < needle.size(); ++i)
    if (lower(text[pos + i]) != lower(needle[i])) return false;
  return true;
}

bool isTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == '~' || c == '%' || c == '+' || c == '/' ||
         c == '=';
}

}  // namespace

std::string Trace::mask(std::string_view text) {
  const auto& secrets = state().secrets;
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Secrets are matched without regard to case: a hex key may be written in either.
    auto hit =
        std::find_if(secrets.begin(), secrets.end(), [&](const std::string& s) { return matchesAt(text, i, s); });
    if (hit != secrets.end()) {
      out += kMask;
      i += hit->size();
      continue;
    }
    // A bare "zv_" with no token character after it is copied as it stands. "ZV_ab.c d" becomes
    // "ZV_*** d": the prefix keeps its own case and the mask swallows everything up to the space.
    if (matchesAt(text, i, kSessionPrefix) && i + kSessionPrefix.size() < text.size() &&
        isTokenChar(text[i + kSessionPrefix.size()])) {
      out += text.substr(i, kSessionPrefix.size());
      out += kMask;
      i += kSessionPrefix.size();
      while (i < text.size() && isTokenChar(text[i])) ++i;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void Trace::write(std::string_view line) {
  const std::string masked = mask(line);
  auto& s = state();
  if (s.sink) {
    // The sink gets the line without a newline; only the stderr path adds one.
    s.sink(masked);
    return;
  }
  std::fwrite(masked.data(), 1, masked.size(), stderr);
  std::fputc('\n', stderr);
}

void Trace::addSecret(std::string_view secret) {
  // An empty secret would match at every position without moving mask forward, so its loop would
  // never end.
  if (secret.empty()) return;
  auto& secrets = state().secrets;
  // Values that differ only in case count as the same secret, since mask matches them alike.
  for (const auto& s : secrets)
    if (s.size() == secret.size() && matchesAt(s, 0, secret)) return;
  secrets.emplace_back(secret);
  // mask takes the first match, so order matters: with "abc" ahead of "abcdef", the text "abcdef"
  // would come out as "***def".
  std::stable_sort(secrets.begin(), secrets.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Trace::clearSecrets() { state().secrets.clear(); }

Trace::Sink Trace::setSink(Sink sink) {
  auto previous = std::move(state().sink);
  state().sink = std::move(sink);
  return previous;
}

}  // namespace platform::runtime
