#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::page {

/**
 * The script bridge to the web page that hosts the application: page functions the application calls,
 * and callbacks the page calls by name. Exists only where a hosting page can be called.
 */
class PageBridge {
 public:
  /** A page command's record of parameters; none when the page sent none. */
  using Params = std::optional<std::map<std::string, std::string>>;
  using Callback = std::function<void(const std::string& command, const Params& params)>;

  virtual ~PageBridge() = default;

  /** Whether a hosting page can be called. */
  virtual bool available() const = 0;
  /** Calls the page function with the arguments. */
  virtual void call(const std::string& function, const std::vector<std::string>& args) = 0;
  /** Makes `callback` callable by the page under `name` (a later one replaces it). */
  virtual void addCallback(const std::string& name, Callback callback) = 0;
  /** Lets the page of this domain (one domain, never a wildcard) script the application. */
  virtual void allowDomain(const std::string& domain) = 0;
  /** While on, the page does not scroll with the wheel while the pointer is over the application. */
  virtual void trapMouseWheel(bool on) = 0;
};

}  // namespace platform::page
