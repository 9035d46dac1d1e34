#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/Loader.hpp"

namespace fakes {

/**
 * A loader whose answers a test sets up by location. Loads stay pending until `finishAll()`, so a
 * test sees that nothing completes inside the call that started it. Unknown locations fail.
 */
class FakeLoader : public platform::net::Loader {
 public:
  void answer(const std::string& location, std::string text) { _answers.insert_or_assign(location, std::move(text)); }

  platform::net::RequestId loadText(const std::string& location, TextDone done) override {
    requested.push_back(location);
    _pending.push_back({++_nextId, location, std::move(done)});
    return _nextId;
  }
  platform::net::RequestId loadBinary(const std::string& location, BinaryDone done) override {
    return loadText(location, [done = std::move(done)](platform::base::Result<std::string> r) {
      if (!r) return done(r.error());
      done(platform::net::Bytes(r->begin(), r->end()));
    });
  }
  platform::net::RequestId post(const std::string& url, const platform::net::FormFields& fields,
                                TextDone done) override {
    posted.push_back(fields);
    return loadText(url, std::move(done));
  }
  void cancel(platform::net::RequestId id) override {
    std::erase_if(_pending, [id](const Pending& p) { return p.id == id; });
  }

  std::size_t pending() const { return _pending.size(); }
  /** Completes every pending load, in the order they were started. */
  void finishAll() {
    auto batch = std::move(_pending);
    _pending.clear();
    for (auto& p : batch) {
      auto it = _answers.find(p.location);
      if (it == _answers.end()) {
        p.done(platform::base::Error{404, "not found: " + p.location});
      } else {
        p.done(it->second);
      }
    }
  }

  std::vector<std::string> requested;
  std::vector<platform::net::FormFields> posted;

 private:
  struct Pending {
    platform::net::RequestId id;
    std::string location;
    TextDone done;
  };
  std::map<std::string, std::string> _answers;
  std::vector<Pending> _pending;
  platform::net::RequestId _nextId = 0;
};

}  // namespace fakes
