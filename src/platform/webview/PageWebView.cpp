/*
 * Loads small JSON pages over HTTP, draws them on a sprite and turns the player's choice into the
 * next load. An address goes through navigate(), and its reply through onAnswer(), which follows a
 * redirect back into navigate() or hands the body to showPage(). The choices are offered both in a
 * message box and as drawn buttons, and both end in choose(), which calls loadURL() again.
 * navigate() and dispose() raise _generation; replies, prompts and buttons carry the number they
 * were made under and are ignored once it has moved on.
 */
#include "platform/webview/PageWebView.hpp"

#include <nlohmann/json.hpp>

#include "platform/display/MouseEvent.hpp"
#include "platform/display/TextField.hpp"

namespace platform::webview {

namespace {

constexpr const char* kSubmitPrefix = "javascript:document.getElementById('";
constexpr const char* kSubmitSuffix = "').submit()";

std::string originOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const std::size_t path = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, path);
}

std::shared_ptr<display::TextField> label(const std::string& text, double size, std::uint32_t color, bool bold,
                                          double width) {
  auto field = std::make_shared<display::TextField>();
  display::TextFormat format;
  format.font = "DejaVuSans";
  format.size = size;
  format.color = color;
  format.bold = bold;
  field->setDefaultTextFormat(format);
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setWidth(width);
  field->setText(text);
  field->setHeight(size * 3);
  field->setSelectable(false);
  // Captions take no mouse input, so a click on one belongs to the button that holds it.
  field->setMouseEnabled(false);
  return field;
}

}  // namespace

// Keeps only the part before the first ';' and splits it at the first '=': "sid=a=b; Path=/"
// stores "a=b" under "sid". A text without a name is ignored.
void CookieJar::take(const std::string& origin, const std::string& setCookie) {
  const std::string pair = setCookie.substr(0, setCookie.find(';'));
  const std::size_t eq = pair.find('=');
  if (eq == std::string::npos || eq == 0) return;
  const std::string name = pair.substr(0, eq);
  const std::string value = pair.substr(eq + 1);
  // An empty value or "Max-Age=0" is the server's way to delete the cookie.
  if (value.empty() || setCookie.find("Max-Age=0") != std::string::npos) {
    _cookies[origin].erase(name);
  } else {
    _cookies[origin][name] = value;
  }
}

std::string CookieJar::header(const std::string& origin) const {
  const auto it = _cookies.find(origin);
  if (it == _cookies.end()) return {};
  std::string out;
  // The map is ordered, so the cookies come out sorted by name, as in "a=1; b=2".
  for (const auto& [name, value] : it->second) out += (out.empty() ? "" : "; ") + name + "=" + value;
  return out;
}

// The client and the prompt are held by reference and must outlive the view; the jar must not be
// null, as navigate() reads it unchecked.
PageWebView::PageWebView(net::HttpClient& http, native::NativeAlert& prompt, std::shared_ptr<CookieJar> cookies)
    : _http(http), _prompt(prompt), _cookies(std::move(cookies)) {
  _surface->setName("webview");
}

PageWebView::~PageWebView() {
  *_alive = false;
  if (_pending) _http.cancel(_pending);
  // The stage shares ownership of the surface, and its buttons call back through a bare this, so
  // the surface has to leave the display together with the view.
  if (auto* parent = _surface->parent()) parent->removeChild(_surface.get());
}

void PageWebView::loadURL(const std::string& url) {
  if (disposed()) return;
  if (url.rfind("javascript:", 0) == 0) return runScript(url);
  navigate(resolve(url), 0);
}

void PageWebView::setViewPort(const display::Rectangle& rectangle) {
  // The rectangle is stored first because draw() reads it back through viewPort().
  WebView::setViewPort(rectangle);
  draw();
}

void PageWebView::setStage(display::Stage* stage) {
  if (stage == this->stage()) return;
  if (auto* parent = _surface->parent()) parent->removeChild(_surface.get());
  WebView::setStage(stage);
  if (stage) stage->addChild(_surface);
}

void PageWebView::dispose() {
  if (disposed()) return;
  // Raising the generation makes replies and prompts still under way stale. The base then calls
  // the virtual setStage(nullptr), which takes the surface off its parent.
  ++_generation;
  if (_pending) _http.cancel(_pending);
  _pending = 0;
  WebView::dispose();
}

std::vector<std::string> PageWebView::choiceLabels() const {
  std::vector<std::string> labels;
  for (const auto& choice : _choices) labels.push_back(choice.label);
  return labels;
}

std::string PageWebView::resolve(const std::string& address) const {
  if (address.find("://") != std::string::npos) return address;
  if (!address.empty() && address.front() == '/') return originOf(_location) + address;
  return address;
}

void PageWebView::navigate(const std::string& url, int redirects) {
  // One load runs at a time: a new one cancels the one before it.
  if (_pending) _http.cancel(_pending);
  const int generation = ++_generation;
  net::HttpRequest request{"GET", url, {}, {}};
  if (const std::string cookie = _cookies->header(originOf(url)); !cookie.empty())
    request.headers.emplace_back("Cookie", cookie);
  _pending = _http.send(request, [this, alive = std::weak_ptr<bool>(_alive), generation, url, redirects](auto answer) {
    // The alive test comes first, since _generation can't be read once the view is gone.
    if (alive.expired() || generation != _generation) return;
    _pending = 0;
    onAnswer(generation, url, redirects, std::move(answer));
  });
}

void PageWebView::onAnswer(int generation, const std::string& url, int redirects,
                           base::Result<net::HttpResponse> answer) {
  if (!answer) return fail(answer.error().message);
  // Cookies are taken before the redirect is followed, so the next request to that origin already
  // carries them.
  if (const std::string cookie = answer->header("set-cookie"); !cookie.empty()) _cookies->take(originOf(url), cookie);
  // Signal listeners may destroy the view, so this local copy is what gets tested after each
  // dispatch, ahead of any member.
  const std::weak_ptr<bool> alive = _alive;
  if (answer->status >= 300 && answer->status < 400 && !answer->header("location").empty()) {
    // The count starts at 0, so five redirects are followed and a sixth fails the load.
    if (redirects >= MAX_REDIRECTS) return fail("too many redirects from " + url);
    const std::string next = answer->header("location").find("://") == std::string::npos
                                 ? originOf(url) + answer->header("location")
                                 : answer->header("location");
    _location = next;
    sigLocationChange.dispatch();
    // A listener may have disposed the view or loaded another page: then this load is over.
    if (alive.expired() || disposed() || generation != _generation) return;
    // The fragment stays with the browser.
    return navigate(next.substr(0, next.find('#')), redirects + 1);
  }
  if (answer->status >= 400) return fail("HTTP " + std::to_string(answer->status) + " from " + url);
  // After a redirect the location is already set and reported. A direct load reports it here,
  // unless the address is the same as before.
  if (redirects == 0 && _location != url) {
    _location = url;
    sigLocationChange.dispatch();
    if (alive.expired() || disposed() || generation != _generation) return;
  }
  showPage(answer->body);
  sigComplete.dispatch();
  if (alive.expired() || disposed() || generation != _generation || _choices.empty()) return;
  // A negative button number turns into a huge index, which choose() rejects as out of range.
  _prompt.show(_title, _text, choiceLabels(), [this, alive, generation](int button) {
    if (!alive.expired()) choose(generation, static_cast<std::size_t>(button));
  });
}

void PageWebView::showPage(const std::string& body) {
  _title.clear();
  _text.clear();
  _choices.clear();
  _forms.clear();
  // With exceptions off, a malformed body gives a discarded value that is no object, and the page
  // stays blank as cleared above.
  const auto page = nlohmann::json::parse(body, nullptr, false);
  if (page.is_object()) {
    _title = page.value("title", "");
    _text = page.value("text", "");
    if (const auto choices = page.find("choices"); choices != page.end() && choices->is_array()) {
      for (const auto& choice : *choices)
        if (choice.is_object()) _choices.push_back({choice.value("label", ""), choice.value("href", "")});
    }
    if (const auto forms = page.find("forms"); forms != page.end() && forms->is_object()) {
      for (const auto& [id, href] : forms->items())
        if (href.is_string()) _forms[id] = href.get<std::string>();
    }
  }
  draw();
}

// Serves both the message box and the buttons; once one of them has started a load, the other's
// answer is stale.
void PageWebView::choose(int generation, std::size_t index) {
  // A page left (another load, taken off the stage, disposed) takes no answer.
  if (disposed() || generation != _generation || index >= _choices.size()) return;
  loadURL(_choices[index].href);
}

void PageWebView::fail(const std::string& why) { sigLoadError.dispatch(why); }

void PageWebView::runScript(const std::string& script) {
  const std::size_t prefix = std::string(kSubmitPrefix).size();
  // The length test keeps prefix and suffix from overlapping and the id from being empty. For the
  // id "logout" the script has 53 characters: 36 of prefix, 6 of id and 11 of suffix.
  const bool submit = script.rfind(kSubmitPrefix, 0) == 0 &&
                      script.size() > prefix + std::string(kSubmitSuffix).size() && script.ends_with(kSubmitSuffix);
  const std::string id =
      submit ? script.substr(prefix, script.size() - prefix - std::string(kSubmitSuffix).size()) : "";
  const auto form = _forms.find(id);
  if (form == _forms.end()) return fail("the page has no form '" + id + "'");
  navigate(resolve(form->second), 0);
}

// Rebuilds the whole surface from the page's fields and the view rectangle, so it can be called
// after either changes.
void PageWebView::draw() {
  auto& g = _surface->graphics();
  g.clear();
  while (_surface->numChildren() > 0) _surface->removeChildAt(0);
  const auto& r = viewPort();
  _surface->setPosition(r.x, r.y);
  // A view of a pixel or two is a hidden helper (a logout page): nothing to see.
  if (r.width < 40 || r.height < 40) return;
  g.beginFill(0x000000, 0.55);
  g.drawRect(0, 0, r.width, r.height);
  g.endFill();
  // Before a page arrives the view only covers what lies under it.
  if (_title.empty() && _choices.empty()) return;
  // In a 1024 x 768 view the card is 560 wide, with left at 232 and top at 194.
  const double width = std::min(r.width - 40, 560.0);
  const double left = (r.width - width) / 2;
  const double top = std::max(20.0, r.height / 2 - 190);
  // Buttons start 140 below the card's top, 48 apart and 38 high: with two choices the last ends
  // at 226, and the card's 246 leaves a margin of 20.
  const double height = 150 + 48.0 * static_cast<double>(_choices.size());
  g.beginFill(0xFFFFFF);
  g.drawRoundRect(left, top, width, std::min(height, r.height - top - 10), 12, 12);
  g.endFill();
  g.beginFill(0x3B5998);
  g.drawRect(left, top, width, 44);
  g.endFill();
  auto brand = label("social", 22, 0xFFFFFF, true, width - 24);
  brand->setPosition(left + 14, top + 8);
  _surface->addChild(brand);
  auto title = label(_title, 18, 0x1D2129, true, width - 28);
  title->setPosition(left + 14, top + 56);
  _surface->addChild(title);
  auto text = label(_text, 14, 0x4B4F56, false, width - 28);
  text->setPosition(left + 14, top + 84);
  _surface->addChild(text);
  for (std::size_t i = 0; i < _choices.size(); ++i) {
    auto button = std::make_shared<display::Sprite>();
    button->setName("choice" + std::to_string(i));
    button->setButtonMode(true);
    // The last of several choices is drawn grey as the way out; a single choice keeps the blue.
    const bool cancel = i + 1 == _choices.size() && _choices.size() > 1;
    button->graphics().beginFill(cancel ? 0xE4E6EB : 0x4267B2);
    button->graphics().drawRoundRect(0, 0, width - 28, 38, 8, 8);
    button->graphics().endFill();
    button->setPosition(left + 14, top + 140 + 48.0 * static_cast<double>(i));
    auto caption = label(_choices[i].label, 15, cancel ? 0x1D2129 : 0xFFFFFF, true, width - 52);
    caption->setPosition(12, 9);
    button->addChild(caption);
    // The button keeps the generation current when it is drawn, so a load started later disables
    // it until the next draw().
    const int generation = _generation;
    button->addEventListener(display::MouseEvent::CLICK,
                             [this, generation, i](display::Event&) { choose(generation, i); });
    _surface->addChild(button);
  }
}

}  // namespace platform::webview
