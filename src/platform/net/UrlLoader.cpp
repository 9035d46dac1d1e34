/*
 * Loads files and web addresses and delivers their outcomes through the event loop. Requests get
 * an id and an entry in one table; files are read at once and their result posted, while web
 * transfers join a curl multi handle that poll drives. Results end in finish or finishExchange,
 * which look the id up, so those of a cancelled request are dropped. The entry is removed before
 * its completion function runs.
 */
#include "platform/net/UrlLoader.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "platform/base/Text.hpp"
#include "platform/net/AppFolder.hpp"

namespace platform::net {

namespace {

using base::Error;

enum ErrorCode { kNotFound = 1, kUnreadable = 2, kUnsupported = 3, kTimedOut = 4, kTooLarge = 5, kTransfer = 6 };

// The static initialiser runs on the first call only, so creating further loaders does not repeat
// curl's process-wide setup.
void initCurlOnce() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string percentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both characters are checked to be hex digits before the parse result is dereferenced; an
    // incomplete escape such as "%4" is kept. Unlike in urlDecoded, a plus sign stays a plus.
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(*base::parseNumber<unsigned>(s.substr(i + 1, 2), 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

base::Result<Bytes> readFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Error{kNotFound, "no such file: " + path.string()};
  std::ifstream in;
  // A directory exists but is left unopened here, so it ends in kUnreadable rather than kNotFound.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) return Error{kUnreadable, "cannot read " + path.string()};
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Error{kUnreadable, "cannot read " + path.string()};
  return bytes;
}

std::string encodedForm(CURL* easy, const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    char* n = curl_easy_escape(easy, name.data(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
    body += n ? n : "";
    body += '=';
    body += v ? v : "";
    curl_free(n);
    curl_free(v);
  }
  return body;
}

}  // namespace

// State of one request. curl keeps pointers to it, its error buffer, post body and header list, so
// it must stay at one address and outlive its easy handle. The destructor does not clean up that
// handle: cancel and the loader's destructor do so first.
struct UrlLoader::Request {
  RequestId id = 0;
  BinaryDone done;
  CURL* easy = nullptr;
  std::string url;
  std::string postBody;
  Bytes body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  runtime::TaskId watchdog = 0;
  char errorText[CURL_ERROR_SIZE] = {};
  // An exchange of `send`: its own headers, the answer's status and headers whatever they are.
  HttpClient::Done exchangeDone;
  curl_slist* requestHeaders = nullptr;
  std::map<std::string, std::string> responseHeaders;

  ~Request() {
    if (requestHeaders) curl_slist_free_all(requestHeaders);
  }

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<Request*>(self);
    const std::size_t n = size * count;
    const std::string line(data, n);
    const std::size_t colon = line.find(':');
    // A line without a colon, such as the status line or the closing blank one, is skipped.
    // "Content-Type: text/html" is stored as "content-type" with "text/html".
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      r->responseHeaders[name] = std::string(base::trim(line.substr(colon + 1)));
    }
    return n;
  }

  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<Request*>(self);
    const std::size_t n = size * count;
    // Checked before the append, so the body never exceeds the limit: with maxBytes 10 and 8 bytes
    // held, a block of 2 fits and a block of 3 stops the transfer.
    if (r->body.size() + n > r->maxBytes) {
      r->tooLarge = true;
      return 0;  // aborts the transfer
    }
    r->body.insert(r->body.end(), data, data + n);
    return n;
  }
};

UrlLoader::UrlLoader(runtime::EventLoop& loop) : UrlLoader(loop, Options{}) {}

UrlLoader::UrlLoader(runtime::EventLoop& loop, Options options) : _loop(loop), _options(options) {
  initCurlOnce();
  _multi = curl_multi_init();
  // Transfers are polled while they run; with none, an idle loop need not wake for the loader.
  _poller = _loop.addPoller([this] { return poll(); },
                            [this] { return _requests.empty() ? std::nullopt : std::optional<std::int64_t>(10); });
}

UrlLoader::~UrlLoader() {
  *_alive = false;
  // The poller and the watchdogs capture this, so they are removed while the members still exist.
  // curl wants each easy handle removed from the multi handle and cleaned up before the multi
  // handle itself.
  _loop.removePoller(_poller);
  auto* multi = static_cast<CURLM*>(_multi);
  for (auto& [id, r] : _requests) {
    _loop.clearTimeout(r->watchdog);
    if (r->easy) {
      curl_multi_remove_handle(multi, r->easy);
      curl_easy_cleanup(r->easy);
    }
  }
  _requests.clear();
  curl_multi_cleanup(multi);
}

RequestId UrlLoader::loadText(const std::string& location, TextDone done) {
  return start(location, nullptr, [done = std::move(done)](base::Result<Bytes> r) {
    // The bytes go into the string one to one, with no character set conversion.
    if (!r) return done(r.error());
    done(std::string(r->begin(), r->end()));
  });
}

RequestId UrlLoader::loadBinary(const std::string& location, BinaryDone done) {
  return start(location, nullptr, std::move(done));
}

RequestId UrlLoader::post(const std::string& url, const FormFields& fields, TextDone done) {
  // A non-null fields pointer is what makes start send a POST, so an empty list still posts, with
  // an empty body.
  return start(url, &fields, [done = std::move(done)](base::Result<Bytes> r) {
    if (!r) return done(r.error());
    done(std::string(r->begin(), r->end()));
  });
}

RequestId UrlLoader::send(const HttpRequest& exchange, HttpClient::Done done) {
  const RequestId id = _nextId++;
  auto request = std::make_unique<Request>();
  request->id = id;
  request->exchangeDone = std::move(done);
  request->maxBytes = _options.maxBytes;
  request->url = exchange.url;
  Request& r = *_requests.emplace(id, std::move(request)).first->second;
  // Failures are posted so that the caller has its id before the completion runs. A posted task
  // may outlive the loader; the weak pointer has expired by then.
  const auto fail = [this, id](base::Error error) {
    _loop.post([this, id, alive = std::weak_ptr<bool>(_alive), error = std::move(error)] {
      if (!alive.expired()) finishExchange(id, error);
    });
  };
  if (!startsWithNoCase(exchange.url, "http://") && !startsWithNoCase(exchange.url, "https://")) {
    fail(Error{kUnsupported, "only http and https can be sent: " + exchange.url});
    return id;
  }
  for (const auto& [name, value] : exchange.headers)
    r.requestHeaders = curl_slist_append(r.requestHeaders, (name + ": " + value).c_str());
  if (auto started = startTransfer(r, exchange.url, nullptr); !started) {
    fail(started.error());
    return id;
  }
  // Overrides the redirect following set by startTransfer. Options can still be changed here
  // because the transfer only advances when poll drives the multi handle.
  curl_easy_setopt(r.easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(r.easy, CURLOPT_HTTPHEADER, r.requestHeaders);
  curl_easy_setopt(r.easy, CURLOPT_HEADERFUNCTION, &Request::onHeader);
  curl_easy_setopt(r.easy, CURLOPT_HEADERDATA, &r);
  if (exchange.method == "POST") {
    // curl keeps a pointer to the body rather than a copy, so it is stored in the request; the
    // explicit size lets it contain zero bytes.
    r.postBody = exchange.body;
    curl_easy_setopt(r.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.postBody.size()));
    curl_easy_setopt(r.easy, CURLOPT_POSTFIELDS, r.postBody.c_str());
  }
  // This timer needs no weak pointer, unlike the posted tasks, because cancel and the destructor
  // clear it.
  r.watchdog = _loop.setTimeout(
      [this, id, url = exchange.url] {
        finishExchange(
            id, Error{kTimedOut, "no answer from " + url + " within " + std::to_string(_options.timeoutMs) + " ms"});
      },
      _options.timeoutMs);
  return id;
}

void UrlLoader::finishExchange(RequestId id, base::Result<HttpResponse> result) {
  auto it = _requests.find(id);
  if (it == _requests.end()) return;  // cancelled
  // Moved out first because cancel destroys the request that holds it. As the entry is gone when
  // the function runs, cancelling this id from inside it does nothing.
  auto done = std::move(it->second->exchangeDone);
  cancel(id);
  done(std::move(result));
}

RequestId UrlLoader::start(const std::string& location, const FormFields* fields, BinaryDone done) {
  const RequestId id = _nextId++;
  auto request = std::make_unique<Request>();
  request->id = id;
  request->done = std::move(done);
  request->maxBytes = _options.maxBytes;
  request->url = location;
  Request& r = *_requests.emplace(id, std::move(request)).first->second;

  const bool http = startsWithNoCase(location, "http://") || startsWithNoCase(location, "https://");
  if (http) {
    // The entry stays in the table until the posted failure runs, so a cancel made in between
    // still suppresses the completion.
    if (auto started = startTransfer(r, location, fields); !started) {
      _loop.post([this, id, alive = std::weak_ptr<bool>(_alive), error = started.error()] {
        if (!alive.expired()) finish(id, error);
      });
      return id;
    }
    r.watchdog = _loop.setTimeout(
        [this, id, location] {
          finish(id, Error{kTimedOut,
                           "no answer from " + location + " within " + std::to_string(_options.timeoutMs) + " ms"});
        },
        _options.timeoutMs);
    return id;
  }
  if (fields) {
    _loop.post([this, id, alive = std::weak_ptr<bool>(_alive), location] {
      if (!alive.expired()) finish(id, Error{kUnsupported, "only http and https accept a POST: " + location});
    });
    return id;
  }
  startFile(id, location);
  return id;
}

void UrlLoader::startFile(RequestId id, const std::string& location) {
  base::Result<Bytes> result = Error{kUnsupported, "unsupported address: " + location};
  if (startsWithNoCase(location, "file://")) {
    std::string path = location.substr(7);
    if (startsWithNoCase(path, "localhost/")) path = path.substr(9);
    result = readFile(percentDecoded(path));
  } else if (location.find("://") == std::string::npos) {
    // Plain paths are not percent-decoded, so a percent sign in a file name is taken literally.
    result = readFile(AppFolder::resolve(location));
  }
  // Read now, delivered on a later turn of the loop as every load is.
  _loop.post([this, id, alive = std::weak_ptr<bool>(_alive), result = std::move(result)]() mutable {
    if (!alive.expired()) finish(id, std::move(result));
  });
}

base::Status UrlLoader::startTransfer(Request& r, const std::string& url, const FormFields* fields) {
  CURL* easy = curl_easy_init();
  if (!easy) return Error{kTransfer, "cannot start a transfer"};
  r.easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::onData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Also bounded in real time, so a transfer ends even if the loop's clock stands still.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.timeoutMs));
  if (fields) {
    r.postBody = encodedForm(easy, *fields);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.postBody.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.postBody.c_str());
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    // Cleared so that cancel, which runs when the failure is delivered, does not clean up the same
    // handle a second time.
    r.easy = nullptr;
    return Error{kTransfer, "cannot start a transfer to " + url};
  }
  return base::okStatus();
}

void UrlLoader::cancel(RequestId id) {
  auto it = _requests.find(id);
  if (it == _requests.end()) return;
  auto& r = *it->second;
  // The timer and the easy handle are released before the erase frees the memory they refer to.
  _loop.clearTimeout(r.watchdog);
  if (r.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), r.easy);
    curl_easy_cleanup(r.easy);
  }
  _requests.erase(it);
}

void UrlLoader::finish(RequestId id, base::Result<Bytes> result) {
  auto it = _requests.find(id);
  if (it == _requests.end()) return;  // cancelled
  auto done = std::move(it->second->done);
  cancel(id);
  done(std::move(result));
}

bool UrlLoader::poll() {
  if (_requests.empty()) return false;
  auto* multi = static_cast<CURLM*>(_multi);
  int running = 0;
  curl_multi_perform(multi, &running);

  // Gather every finished transfer first: a completion function may start or cancel loads.
  std::vector<std::pair<RequestId, base::Result<Bytes>>> finished;
  std::vector<std::pair<RequestId, base::Result<HttpResponse>>> exchanges;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Request* r = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
    if (!r) continue;
    long status = 0;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    const CURLcode code = msg->data.result;
    // A set exchangeDone marks a request made by send, for which any HTTP status is an answer;
    // plain loads go on to the status check below.
    if (r->exchangeDone) {
      if (code == CURLE_OK && !r->tooLarge) {
        HttpResponse response{static_cast<int>(status), std::move(r->responseHeaders),
                              std::string(r->body.begin(), r->body.end())};
        exchanges.emplace_back(r->id, std::move(response));
      } else {
        const std::string detail =
            r->tooLarge ? "answer too large" : (r->errorText[0] ? r->errorText : curl_easy_strerror(code));
        exchanges.emplace_back(r->id, Error{kTransfer, "cannot load " + r->url + ": " + detail});
      }
      continue;
    }
    // Tested before the curl code, because stopping the transfer in onData makes curl report a
    // write error, which would hide the real reason.
    if (r->tooLarge) {
      finished.emplace_back(r->id, Error{kTooLarge, "answer from " + r->url + " is larger than " +
                                                        std::to_string(r->maxBytes) + " bytes"});
    } else if (code != CURLE_OK) {
      // The error buffer is preferred when curl filled it, being more detailed than the general
      // text. Reaching curl's own time limit ends here as kTransfer, while the watchdog reports
      // kTimedOut.
      const std::string detail = r->errorText[0] ? r->errorText : curl_easy_strerror(code);
      finished.emplace_back(r->id, Error{kTransfer, "cannot load " + r->url + ": " + detail});
    } else if (status >= 400) {
      // The status itself becomes the error code, so a 404 is reported as 404, apart from the
      // loader's own codes 1 to 6.
      finished.emplace_back(r->id,
                            Error{static_cast<int>(status), "HTTP " + std::to_string(status) + " from " + r->url});
    } else {
      finished.emplace_back(r->id, std::move(r->body));
    }
  }
  const std::weak_ptr<bool> alive = _alive;
  for (auto& [id, result] : finished) {
    if (alive.expired()) break;
    // If an earlier completion in this batch cancelled the id, finish no longer finds it and drops
    // the result.
    finish(id, std::move(result));
  }
  for (auto& [id, result] : exchanges) {
    if (alive.expired()) break;
    finishExchange(id, std::move(result));
  }
  return !finished.empty() || !exchanges.empty();
}

}  // namespace platform::net
