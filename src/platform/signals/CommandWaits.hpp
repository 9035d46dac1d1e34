#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::signals {

/**
 * One-shot waits keyed by the command they wait for. Requests carry no id, so an answer goes to the
 * waits armed for its command; the owner decides when a wait ends and with what.
 */
template <typename Result>
class CommandWaits {
 public:
  using Id = std::uint64_t;
  using Handler = std::function<void(const Result*)>;

  Id add(std::string command, Handler handler) {
    const Id id = _nextId++;
    _waits.emplace(id, Wait{std::move(command), std::move(handler)});
    return id;
  }
  void cancel(Id id) { _waits.erase(id); }
  void clear() { _waits.clear(); }
  bool empty() const { return _waits.empty(); }

  /** Removes the waits for command (every wait with `all`) and hands back their handlers, in order. */
  std::vector<Handler> take(const std::string& command, bool all = false) {
    std::vector<Handler> due;
    for (auto it = _waits.begin(); it != _waits.end();) {
      if (all || it->second.command == command) {
        due.push_back(std::move(it->second.handler));
        it = _waits.erase(it);
      } else {
        ++it;
      }
    }
    return due;
  }
  /** The waits armed now for command (every wait with `all`), to end later one by one with `takeById`. */
  std::vector<Id> idsFor(const std::string& command, bool all = false) const {
    std::vector<Id> ids;
    for (const auto& [id, wait] : _waits)
      if (all || wait.command == command) ids.push_back(id);
    return ids;
  }
  /** Removes one wait and hands back its handler; none when it was cancelled meanwhile. */
  std::optional<Handler> takeById(Id id) {
    auto it = _waits.find(id);
    if (it == _waits.end()) return std::nullopt;
    Handler handler = std::move(it->second.handler);
    _waits.erase(it);
    return handler;
  }

 private:
  struct Wait {
    std::string command;
    Handler handler;
  };
  std::map<Id, Wait> _waits;
  Id _nextId = 1;
};

}  // namespace platform::signals
