#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"

namespace platform::store {

/**
 * A named local key/value store that outlives the process: values of mixed kinds (text, numbers,
 * true/false, small objects) by key, kept as one JSON file per store in the data folder.
 *
 * Writing is atomic: `flush` writes a temporary file and renames it over the old one, so the file
 * on disk is always a whole store. A file that cannot be understood is set aside (renamed, never
 * deleted), said once in the log, and the store starts empty. A write that fails is said in the log
 * and returned; the previous file stays as it was and the values stay in memory for the next flush.
 */
class LocalStore {
 public:
  /** The store of that name in the data folder: one object per name for the whole process. */
  static LocalStore& getLocal(const std::string& name);
  /** Forgets the open stores, unflushed changes included (tests; the next `getLocal` reads again). */
  static void closeAll();

  /** Opens the store `name` in folder, reading its file when there is one. */
  LocalStore(std::string name, std::filesystem::path folder);
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  const std::string& name() const { return _name; }
  const std::filesystem::path& file() const { return _file; }

  bool has(std::string_view key) const;
  /** The value under key; null when absent. */
  nlohmann::json get(std::string_view key) const;
  void set(std::string_view key, nlohmann::json value);
  void remove(std::string_view key);
  const nlohmann::json& data() const { return _data; }

  /** Writes the store to disk when it changed since the last write. */
  base::Status flush();

 private:
  void read();
  void setAside(const std::string& reason);
  base::Status write();

  std::string _name;
  std::filesystem::path _folder;
  std::filesystem::path _file;
  nlohmann::json _data = nlohmann::json::object();
  bool _dirty = false;
  // Set when the file on disk could not be read nor set aside: writing would destroy it.
  bool _keepFile = false;
};

}  // namespace platform::store
