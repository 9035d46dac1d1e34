/*
 * Puts a start step in front of a line log: start checks both arguments before it stores anything,
 * and both track methods go through report, which refuses until an advertiser id is held.
 */
#include "platform/analytics/InstallTracker.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/runtime/Trace.hpp"

namespace platform::analytics {

base::Status InstallTrackerLog::start(const std::string& advertiserId, const std::string& conversionKey) {
  const bool keyIsHex = conversionKey.size() == 32 && std::all_of(conversionKey.begin(), conversionKey.end(),
                                                                  [](unsigned char c) { return std::isxdigit(c); });
  if (advertiserId.empty()) return base::Error{1, "the install tracker has no advertiser id"};
  if (!keyIsHex) return base::Error{2, "the install tracker's conversion key is not 32 hexadecimal digits"};
  runtime::Trace::addSecret(conversionKey);
  // Storing the id is what makes started() true, so a failed start leaves the earlier state
  // unchanged.
  _advertiserId = advertiserId;
  return base::okStatus();
}

base::Status InstallTrackerLog::report(const char* type, const std::string* name) {
  if (!started()) return base::Error{3, "the install tracker is not started"};
  nlohmann::json line{{"time", JsonLinesFile::nowMs()}, {"advertiser", _advertiserId}, {"type", type}};
  if (name) line["name"] = runtime::Trace::mask(*name);
  _lines.append(line);
  // The status covers the start check only; append tells of a failed write in the trace.
  return base::okStatus();
}

base::Status InstallTrackerLog::trackInstall() { return report("install", nullptr); }

base::Status InstallTrackerLog::trackAction(const std::string& name) { return report("action", &name); }

}  // namespace platform::analytics
