#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/config/ConfigValue.hpp"
#include "platform/base/Result.hpp"
#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::config {

/**
 * The process-wide settings: built-in defaults, the start-up parameters and the connection file, by
 * key. Most values are not interpreted here; their readers do that.
 *
 * @warning `unload()` replaces the instance: always reach it through `me()` rather than keeping the
 * reference.
 */
class ConfigData {
 public:
  using Parameters = std::map<std::string, std::string>;

  /** Why a connection file was not taken (`sigError`). */
  enum ErrorCode { ERROR_LOAD = 1, ERROR_MALFORMED = 2 };

  static ConfigData& me();
  /** Replaces the instance by a fresh one that holds only the defaults (and is not loaded). */
  static void unload();

  ConfigData();
  ConfigData(const ConfigData&) = delete;
  ConfigData& operator=(const ConfigData&) = delete;

  /** The value under key; none when it was never set. */
  ConfigValue getValue(std::string_view key) const;
  /** True once key was written, even with no value (which `getValue` cannot tell from never set). */
  bool has(std::string_view key) const;
  /** Stores value under key. */
  void setValue(std::string_view key, ConfigValue value);

  /** Takes the known start-up parameters (others are ignored); returns the settings for chaining. */
  ConfigData& parse(const Parameters& parameters);

  /**
   * Starts loading the connection file at url. When it is read, its values are taken and
   * `sigCompleted` is dispatched; when it cannot be loaded or is not well-formed XML, nothing is taken,
   * the settings stay unloaded and `sigError` is dispatched. Either comes later, on the loop.
   */
  void loadXML(const std::string& url, platform::net::Loader& loader);
  /** Takes the values of a connection file's text and marks the settings loaded; no signal. */
  platform::base::Status readXML(std::string_view text);

  /** Development mode: the text of "devel" is "1". */
  bool dev() const;
  /** A connection file has been read into this instance. */
  bool loaded() const { return _loaded; }

  platform::signals::Signal<> sigCompleted;
  /** The connection file could not be used; a caller waiting for `sigCompleted` stops waiting here. */
  platform::signals::Signal<const platform::base::Error&> sigError;

 private:
  void setDefaults();
  void fail(platform::base::Error error);

  std::map<std::string, ConfigValue, std::less<>> _values;
  bool _loaded = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework::config
