/*
 * Keeps a store as a JSON object in memory and loads its file once, on construction. Changes touch
 * only the memory and mark the store dirty; flush() then writes the whole object through a
 * temporary file. Trouble while loading decides what writing may do later: a bad file that was
 * moved away leaves the path free, while one that had to stay blocks write(). Stores from
 * getLocal() are owned by one map for the process.
 */
#include "platform/store/LocalStore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"

namespace platform::store {

namespace {

using base::Error;

enum ErrorCode { kNoFolder = 1, kWriteFailed = 2, kFileKept = 3 };

std::map<std::string, std::unique_ptr<LocalStore>>& openStores() {
  static std::map<std::string, std::unique_ptr<LocalStore>> stores;
  return stores;
}

// Store names come from code, but they become file names: keep them to a safe alphabet.
std::string fileNameOf(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    // Replaces instead of dropping, so the length stays: "poker/stats" becomes "poker_stats.json".
    safe += ok ? c : '_';
  }
  // A leading dot would make the file hidden: ".stats" becomes "_.stats.json".
  if (safe.empty() || safe.front() == '.') safe.insert(safe.begin(), '_');
  return safe + ".json";
}

void log(const std::string& storeName, const std::string& what) {
  runtime::Trace::write("LocalStore '" + storeName + "': " + what);
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// One write may take only part of the text, so the loop goes on from `done` until the rest is out.
bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal came before anything was written; the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or the loop could spin without progress.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LocalStore& LocalStore::getLocal(const std::string& name) {
  auto& stores = openStores();
  auto it = stores.find(name);
  // The folder is looked up when a name is first opened, so a later setPath() does not move stores
  // that are already open. The store sits behind a pointer, and references to it stay valid as the
  // map grows.
  if (it == stores.end()) it = stores.emplace(name, std::make_unique<LocalStore>(name, DataFolder::path())).first;
  return *it->second;
}

// Destroys the stores: references from getLocal() must not be used afterwards.
void LocalStore::closeAll() { openStores().clear(); }

LocalStore::LocalStore(std::string name, std::filesystem::path folder)
    : _name(std::move(name)), _folder(std::move(folder)), _file(_folder / fileNameOf(_name)) {
  read();
}

void LocalStore::read() {
  std::error_code ec;
  // No file is the normal state of a new store: it starts empty, and the first flush may create
  // the file.
  if (!std::filesystem::exists(_file, ec)) return;
  std::ifstream in;
  // Something else under that name, such as a directory, is not opened and ends up in the
  // unreadable case below.
  if (std::filesystem::is_regular_file(_file, ec)) in.open(_file, std::ios::binary);
  if (!in.is_open()) {
    _keepFile = true;
    log(_name, "cannot read " + _file.string() + "; the store starts empty and will not overwrite it");
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // With exceptions off, a syntax error comes back as a discarded value.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return setAside("it is not valid JSON");
  if (!parsed.is_object()) return setAside("it does not hold an object of keys");
  // Replaced only by a checked object; until here `_data` is the empty object that the key
  // look-ups rely on.
  _data = std::move(parsed);
}

void LocalStore::setAside(const std::string& reason) {
  std::error_code ec;
  std::filesystem::path aside = _file.string() + ".corrupt-" + timestamp();
  // The timestamp counts whole seconds and rename replaces an existing file, so a second bad file
  // within the same second gets "-1", the next "-2".
  for (int n = 1; std::filesystem::exists(aside, ec); ++n)
    aside = _file.string() + ".corrupt-" + timestamp() + "-" + std::to_string(n);
  std::filesystem::rename(_file, aside, ec);
  if (ec) {
    _keepFile = true;
    log(_name, _file.string() + " cannot be used (" + reason + ") nor set aside (" + ec.message() +
                   "); the store starts empty and will not overwrite it");
    return;
  }
  log(_name, _file.string() + " cannot be used (" + reason + "); set aside as " + aside.filename().string() +
                 "; the store starts empty");
}

bool LocalStore::has(std::string_view key) const { return _data.contains(key); }

nlohmann::json LocalStore::get(std::string_view key) const {
  const auto it = _data.find(key);
  return it == _data.end() ? nlohmann::json() : *it;
}

void LocalStore::set(std::string_view key, nlohmann::json value) {
  // The values are not compared: setting an equal one still makes the next flush write.
  _data[std::string(key)] = std::move(value);
  _dirty = true;
}

void LocalStore::remove(std::string_view key) {
  if (_data.erase(std::string(key)) > 0) _dirty = true;
}

base::Status LocalStore::flush() {
  if (!_dirty) return base::okStatus();
  auto status = write();
  if (status) _dirty = false;
  return status;
}

base::Status LocalStore::write() {
  if (_keepFile) {
    const std::string why = "not written: " + _file.string() + " could not be read and is kept as it is";
    log(_name, why);
    return Error{kFileKept, why};
  }
  std::error_code ec;
  if (!DataFolder::ensure(_folder, ec)) {
    log(_name, "cannot create the folder " + _folder.string() + ": " + ec.message());
    return Error{kNoFolder, "cannot create " + _folder.string()};
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole store.
  const std::string text = _data.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // In the same folder as the target, because a rename is atomic only within one file system.
  const std::filesystem::path temp = _file.string() + ".tmp";
  // O_TRUNC clears what an interrupted write may have left in the temporary file; a new one is
  // readable by its owner only.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  // Saved at once, as the close below can overwrite errno.
  int error = ok ? 0 : errno;
  // Closing can report a late write error; it counts only when no earlier one is known.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), _file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    if (fd >= 0) ::unlink(temp.c_str());
    const std::string why =
        "cannot write " + _file.string() + ": " + std::strerror(error) + "; the previous file is kept";
    log(_name, why);
    return Error{kWriteFailed, why};
  }
  return base::okStatus();
}

}  // namespace platform::store
