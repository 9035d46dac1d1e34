#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/net/HttpClient.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace platform::net {

/**
 * The loader of the running program: files are read from disk, http and https go through libcurl's
 * multi interface, advanced by a poller of the event loop. Every load ends within `timeoutMs` of the
 * loop's clock: a transfer still running then is dropped and reported as a time-out.
 *
 * A reply with an HTTP status of 400 or more is a failure, as is a body over `maxBytes`. Only http and
 * https are followed (redirects included); any other scheme fails.
 *
 * As an `HttpClient` (`send`) it hands back every status and every redirect as the answer.
 *
 * @warning Do not destroy the loader inside one of its completion functions.
 */
class UrlLoader final : public Loader, public HttpClient {
 public:
  struct Options {
    std::int64_t timeoutMs = 30000;
    std::size_t maxBytes = 64u << 20;
  };

  explicit UrlLoader(runtime::EventLoop& loop);
  UrlLoader(runtime::EventLoop& loop, Options options);
  /** Drops every load still running; their completion functions are not called. */
  ~UrlLoader() override;
  UrlLoader(const UrlLoader&) = delete;
  UrlLoader& operator=(const UrlLoader&) = delete;

  RequestId loadText(const std::string& location, TextDone done) override;
  RequestId loadBinary(const std::string& location, BinaryDone done) override;
  RequestId post(const std::string& url, const FormFields& fields, TextDone done) override;
  RequestId send(const HttpRequest& request, HttpClient::Done done) override;
  void cancel(RequestId id) override;

  /** Loads not yet completed. */
  std::size_t active() const { return _requests.size(); }

 private:
  struct Request;

  RequestId start(const std::string& location, const FormFields* fields, BinaryDone done);
  void startFile(RequestId id, const std::string& path);
  base::Status startTransfer(Request& request, const std::string& url, const FormFields* fields);
  void finishExchange(RequestId id, base::Result<HttpResponse> result);
  void finish(RequestId id, base::Result<Bytes> result);
  bool poll();

  runtime::EventLoop& _loop;
  Options _options;
  void* _multi = nullptr;  // CURLM*, kept out of the header
  runtime::PollerId _poller = 0;
  std::map<RequestId, std::unique_ptr<Request>> _requests;
  RequestId _nextId = 1;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::net
