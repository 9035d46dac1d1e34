#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/webview/WebView.hpp"

namespace platform::webview {

/** The cookies a browser keeps, by origin ("http://host:port"); shared by the web views of one run. */
class CookieJar {
 public:
  void take(const std::string& origin, const std::string& setCookie);
  /** The "Cookie" header for the origin; empty when none. */
  std::string header(const std::string& origin) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> _cookies;
};

/**
 * The web view of this machine: it follows the social network's pages as a browser would. A page is
 * a small JSON document (`title`, `text`, `choices` of label and address, `forms` of id and address);
 * anything else is shown blank. The view draws the page in its rectangle while on a stage, asks the
 * player for a choice in the device's message box (in a window a real dialog; headless an input
 * script or a test answers) and then loads the chosen address. Redirects are followed, each one
 * reported as a change of address; cookies are kept per origin.
 *
 * Scripts: "javascript:document.getElementById('ID').submit()" submits the shown page's form ID.
 * A failed load (no answer, a status of 400 or more, an unknown form) is reported on `sigLoadError`.
 */
class PageWebView final : public WebView {
 public:
  static constexpr int MAX_REDIRECTS = 5;

  PageWebView(net::HttpClient& http, native::NativeAlert& prompt, std::shared_ptr<CookieJar> cookies);
  ~PageWebView() override;

  void loadURL(const std::string& url) override;
  const std::string& location() const override { return _location; }
  void setViewPort(const display::Rectangle& rectangle) override;
  void setStage(display::Stage* stage) override;
  void dispose() override;

  /** The page shown: its title and the labels of its choices. */
  const std::string& title() const { return _title; }
  std::vector<std::string> choiceLabels() const;
  /** The page's surface (for tests and input scripts: "webview/choice0"...). */
  const std::shared_ptr<display::Sprite>& surface() const { return _surface; }

 private:
  struct Choice {
    std::string label;
    std::string href;
  };

  void navigate(const std::string& url, int redirects);
  void onAnswer(int generation, const std::string& url, int redirects, base::Result<net::HttpResponse> answer);
  void showPage(const std::string& body);
  void choose(int generation, std::size_t index);
  void fail(const std::string& why);
  void runScript(const std::string& script);
  std::string resolve(const std::string& address) const;
  void draw();

  net::HttpClient& _http;
  native::NativeAlert& _prompt;
  std::shared_ptr<CookieJar> _cookies;
  std::string _location;
  std::string _title;
  std::string _text;
  std::vector<Choice> _choices;
  std::map<std::string, std::string> _forms;
  int _generation = 0;
  net::RequestId _pending = 0;
  std::shared_ptr<display::Sprite> _surface = std::make_shared<display::Sprite>();
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::webview
