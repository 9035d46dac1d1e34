#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Result.hpp"

namespace platform::net {

/** Identifies one load; 0 is never used. */
using RequestId = std::uint64_t;
/** Form fields of an HTTP POST, in order. */
using FormFields = std::vector<std::pair<std::string, std::string>>;
using Bytes = std::vector<std::uint8_t>;

/**
 * Loads text and binary data by location: an http/https URL, a file URL, an absolute path, or a path
 * relative to the application folder (`AppFolder`).
 *
 * @warning The completion function is never called inside the call that starts the load: success and
 * failure always arrive later, on the event loop. Every load ends in exactly one call of its
 * completion function (a failure when it cannot finish in time), unless it is cancelled first.
 */
class Loader {
 public:
  using TextDone = std::function<void(base::Result<std::string>)>;
  using BinaryDone = std::function<void(base::Result<Bytes>)>;

  virtual ~Loader() = default;

  virtual RequestId loadText(const std::string& location, TextDone done) = 0;
  virtual RequestId loadBinary(const std::string& location, BinaryDone done) = 0;
  /** Posts the fields URL-encoded (application/x-www-form-urlencoded); done gets the answer's body. */
  virtual RequestId post(const std::string& url, const FormFields& fields, TextDone done) = 0;
  /** Drops a load; its completion function will not be called. Harmless for a finished load. */
  virtual void cancel(RequestId id) = 0;
};

}  // namespace platform::net
