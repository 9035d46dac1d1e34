#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/webview/WebView.hpp"

namespace fakes {

/** A web view that only remembers what it was told; the test moves it and reports its loads. */
class FakeWebView final : public platform::webview::WebView {
 public:
  void loadURL(const std::string& url) override { loaded.push_back(url); }
  const std::string& location() const override { return _location; }
  /** The view reaches the address (a redirect) and finishes loading it. */
  void go(const std::string& address) {
    _location = address;
    sigLocationChange.dispatch();
    sigComplete.dispatch();
  }
  void complete() { sigComplete.dispatch(); }
  void failLoad() { sigLoadError.dispatch("no answer"); }

  std::vector<std::string> loaded;

 private:
  std::string _location;
};

/**
 * HTTP exchanges a test answers: each request waits until `answer` (oldest first) or `answerAll`.
 * Requests are kept with their headers so tests see where a token travels.
 */
class FakeHttpClient final : public platform::net::HttpClient {
 public:
  struct Sent {
    platform::net::HttpRequest request;
    Done done;
  };

  platform::net::RequestId send(const platform::net::HttpRequest& request, Done done) override {
    sent.push_back(request);
    _pending.push_back({request, std::move(done)});
    return ++_next;
  }
  void cancel(platform::net::RequestId) override {}

  std::size_t pending() const { return _pending.size(); }
  const platform::net::HttpRequest& next() const { return _pending.front().request; }
  /** Answers the oldest request with a status and a body. */
  void answer(int status, const std::string& body) {
    auto p = std::move(_pending.front());
    _pending.pop_front();
    p.done(platform::net::HttpResponse{status, {}, body});
  }
  /** Answers requests oldest first, each by `reply(request)` as (status, body). */
  void answerAll(const std::function<std::pair<int, std::string>(const platform::net::HttpRequest&)>& reply) {
    while (!_pending.empty()) {
      const auto [status, body] = reply(_pending.front().request);
      answer(status, body);
    }
  }

  std::vector<platform::net::HttpRequest> sent;

 private:
  std::deque<Sent> _pending;
  platform::net::RequestId _next = 0;
};

/** The SDK installed over a fake HTTP client and fake web views made on demand. */
struct FakeSocialSdk {
  FakeSocialSdk() {
    platform::social::SocialServices services;
    services.http = &http;
    services.addresses = platform::social::SocialAddresses::of("http://s/graph", "http://s/social", "http://maker");
    services.makeWebView = [this] {
      auto view = std::make_shared<FakeWebView>();
      views.push_back(view);
      return view;
    };
    platform::social::SocialSdk::install(std::move(services));
  }
  ~FakeSocialSdk() { platform::social::SocialSdk::install({}); }

  const platform::social::SocialAddresses& addresses() const {
    return platform::social::SocialSdk::services().addresses;
  }
  std::shared_ptr<FakeWebView> lastView() const { return views.empty() ? nullptr : views.back(); }

  FakeHttpClient http;
  std::vector<std::shared_ptr<FakeWebView>> views;
};

}  // namespace fakes
