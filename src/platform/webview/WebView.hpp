#pragma once

#include <memory>
#include <string>

#include "platform/display/Rectangle.hpp"
#include "platform/display/Stage.hpp"
#include "platform/signals/Signal.hpp"

namespace platform::webview {

/**
 * A web view as the device's runtime offers it: it loads addresses, says where it is, and reports
 * every change of address and every finished load. It shows in its view rectangle (stage
 * coordinates) while it is on a stage. Listeners of its signals are the caller's to remove.
 */
class WebView {
 public:
  virtual ~WebView() = default;

  /** Loads the address; "javascript:" addresses run a script on the page shown. Ignored once disposed. */
  virtual void loadURL(const std::string& url) = 0;
  /** The address shown (after the redirects followed so far). */
  virtual const std::string& location() const = 0;

  virtual void setViewPort(const display::Rectangle& rectangle) { _viewPort = rectangle; }
  const display::Rectangle& viewPort() const { return _viewPort; }
  /** Shows the view on the stage; none takes it off (it keeps its page and can be shown again). */
  virtual void setStage(display::Stage* stage) { _stage = stage; }
  display::Stage* stage() const { return _stage; }
  virtual void assignFocus() {}
  /** Takes the view off its stage and stops it for good; harmless twice. */
  virtual void dispose() {
    setStage(nullptr);
    _disposed = true;
  }
  bool disposed() const { return _disposed; }

  /** A load has finished: the page is shown. */
  signals::Signal<> sigComplete;
  /** The address changed (a redirect or a new load). */
  signals::Signal<> sigLocationChange;
  /** A load failed; the text says why. */
  signals::Signal<const std::string&> sigLoadError;

 private:
  display::Rectangle _viewPort;
  display::Stage* _stage = nullptr;
  bool _disposed = false;
};

using WebViewPtr = std::shared_ptr<WebView>;

}  // namespace platform::webview
