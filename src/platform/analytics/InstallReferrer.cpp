/*
 * Writes install records as JSON lines and reads the referrer back from the last one.
 */
#include "platform/analytics/InstallReferrer.hpp"

#include <nlohmann/json.hpp>

namespace platform::analytics {

base::Result<std::string> InstallReferrerLog::getReferrer() {
  auto last = _lines.lastLine();
  if (!last) return last.error();
  if (last->empty()) return std::string();
  const auto record = nlohmann::json::parse(*last, nullptr, false);
  // For a line that is not an object, `end()` stands for the missing key, so the one test below
  // rejects both cases.
  const auto referrer = record.is_object() ? record.find("referrer") : record.end();
  if (referrer == record.end() || !referrer->is_string())
    return base::Error{2, _lines.file().string() + ": the last install record holds no referrer text"};
  return referrer->get<std::string>();
}

void InstallReferrerLog::recordInstall(const std::string& referrer) {
  _lines.append({{"time", JsonLinesFile::nowMs()}, {"referrer", referrer}});
}

}  // namespace platform::analytics
