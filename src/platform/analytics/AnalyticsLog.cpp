#include "platform/analytics/AnalyticsLog.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"

namespace platform::analytics {

namespace {

using runtime::Trace;

nlohmann::json hit(const std::string& trackerId, const char* type) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return {{"time", now.count()}, {"tracker", Trace::mask(trackerId)}, {"type", type}};
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file, bool supported) : _file(std::move(file)), _supported(supported) {}

void AnalyticsLog::trackPage(const std::string& trackerId, const std::string& page) {
  if (!_supported) return;
  auto line = hit(trackerId, "pageview");
  line["page"] = Trace::mask(page);
  append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsLog::trackEvent(const std::string& trackerId, const AnalyticsEvent& event) {
  if (!_supported) return;
  auto line = hit(trackerId, "event");
  line["category"] = Trace::mask(event.category);
  line["action"] = Trace::mask(event.action);
  if (event.label) line["label"] = Trace::mask(*event.label);
  if (event.value) line["value"] = *event.value;
  append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsLog::append(const std::string& line) {
  std::error_code ec;
  const std::string text = line + "\n";
  bool ok = store::DataFolder::ensure(_file.parent_path(), ec);
  int error = ok ? 0 : ec.value();
  if (ok) {
    // One write per line in append mode keeps lines whole even with another process writing too.
    const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    error = ok ? 0 : errno;
    if (fd >= 0) ::close(fd);
  }
  if (!ok && !_failureSaid) {
    _failureSaid = true;
    Trace::write("AnalyticsLog: cannot write " + _file.string() + ": " + std::strerror(error) + "; hits are dropped");
  }
}

}  // namespace platform::analytics
