#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::settings {

/**
 * The deployment's settings: the file "deployment.conf" beside the application, lines key=value,
 * "#" starting a comment line. It holds what differs between deployments and must not live in code:
 * the cipher key shared with the game server, the maker's web host, the social application id, the
 * social network's Graph API base address (ranking pictures), the analytics and install-tracker ids
 * and the billing public key.
 *
 * Values are never logged; error messages name the file, the line and the key, never a value. The
 * cipher key is registered with the trace's mask as soon as it is read.
 */
class DeploymentSettings {
 public:
  static constexpr const char* FILE_NAME = "deployment.conf";

  DeploymentSettings() = default;

  /**
   * Reads the file. A missing file gives empty settings (each getter then reports what is missing);
   * an unreadable file or a line that is not key=value is an error.
   */
  static base::Result<DeploymentSettings> load(const std::filesystem::path& file);
  /** Reads settings from text; `source` names them in messages. */
  static base::Result<DeploymentSettings> parse(std::string_view text, std::filesystem::path source = FILE_NAME);

  bool has(std::string_view key) const;
  /** The text under key, or fallback when absent. */
  std::string get(std::string_view key, std::string_view fallback = {}) const;
  /** The whole number under key; none when absent or not a whole number. */
  std::optional<int> getInt(std::string_view key) const;
  /** "true"/"1" and "false"/"0"; fallback otherwise. */
  bool getBool(std::string_view key, bool fallback) const;

  /** The cipher key: exactly 32 hexadecimal digits, or an error saying why not. */
  base::Result<std::string> cipherKey() const;
  std::string webHost() const { return get("webHost"); }
  std::string fbAppID() const { return get("fbAppID"); }
  /** Base address of the social network's Graph API for ranking pictures; empty: no picture is looked up. */
  std::string graphUrl() const { return get("graphUrl"); }
  std::string analyticsTrackerId() const { return get("analyticsTrackerId"); }
  std::string installTrackerId() const { return get("installTrackerId"); }
  std::string billingPublicKey() const { return get("billingPublicKey"); }

  const std::filesystem::path& source() const { return _source; }
  /** False when the file did not exist. */
  bool found() const { return _found; }

 private:
  std::map<std::string, std::string, std::less<>> _values;
  std::filesystem::path _source = FILE_NAME;
  bool _found = false;
};

}  // namespace platform::settings
