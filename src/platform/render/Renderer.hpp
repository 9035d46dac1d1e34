#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/DamageTracker.hpp"
#include "platform/display/Stage.hpp"
#include "platform/signals/Signal.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Cursor;
struct SDL_Texture;
struct SDL_Rect;

namespace platform::display {
class RenderContext;
}

namespace platform::render {

class SdlInput;

/**
 * Shows a stage: in a resizable window, scaled to fit with letterboxing, or headless on an off-screen
 * surface drawn by SDL's software renderer (no display and no sound device needed). It draws after each
 * frame of the loop, and only when something in the tree changed, so a still screen costs almost nothing;
 * then only the areas that changed are drawn again (`DamageTracker`), over the frame kept from before
 * (headless the surface, in a window a picture of the stage's size that each present shows scaled).
 * A window whose renderer would rasterise on the processor anyway (no graphics card) has the stage drawn
 * as off-screen, and only the areas drawn again are copied to the window's own pixels.
 * In a window it also turns SDL's input and window events into stage input and the loop's activate,
 * deactivate and quit.
 */
class Renderer {
 public:
  struct Options {
    bool headless = false;
    std::string title = "Video Poker";
    /** Window size at start (0: the stage's size). */
    int windowWidth = 0;
    int windowHeight = 0;
    /** Saves one frame as PNG once `screenshotAfterMs` of the loop's clock have passed. */
    std::optional<std::string> screenshot;
    std::int64_t screenshotAfterMs = 0;
    /** Keeps still shapes' fills as layers of pixels (off: every fill drawn each time, for comparisons). */
    bool keepFills = true;
    /** Keeps pictures of filters and bitmap caches between frames (off: each drawn afresh, for comparisons). */
    bool keepPictures = true;
  };

  /** Opens the window or the off-screen surface; an error when no window can be opened. */
  static base::Result<std::unique_ptr<Renderer>> create(display::Stage& stage, const Options& options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool headless() const { return _window == nullptr; }
  /**
   * Draws what changed on the stage since the last frame (all of it with `force`); true when it drew
   * anything.
   */
  bool render(bool force = false);
  /** The areas the last frame drew, in stage pixels. */
  const std::vector<display::PixelBox>& lastAreas() const { return _lastAreas; }
  /** The frame as it is now (drawn first when the tree changed). */
  std::shared_ptr<display::BitmapData> capture();
  /** Saves the frame as it is now as PNG. */
  base::Status saveFrame(const std::string& path);
  std::uint64_t framesDrawn() const { return _framesDrawn; }
  /** Pixels of the stage redrawn so far, over all frames: with framesDrawn, the share of a frame redrawn. */
  std::uint64_t pixelsDrawn() const { return _pixelsDrawn; }
  /** Shapes drawn from their kept layers so far (see RenderContext). */
  std::uint64_t keptFillsDrawn() const;
  /** Pictures drawn from the texels kept of the same drawing so far (see RenderContext). */
  std::uint64_t keptSamplesDrawn() const;

  /** A screenshot asked for by the options was written (the path) or failed (the error text). */
  signals::Signal<std::string> sigScreenshotSaved;
  signals::Signal<std::string> sigScreenshotFailed;

 private:
  Renderer(display::Stage& stage, const Options& options);
  base::Status open();
  bool drawFrame(bool full);
  /** Shows the frame in the window. */
  void present();
  /** Copies the areas drawn again (all of the frame, scaled, in a window of another size) to the window. */
  void presentOnWindowSurface();
  /** The stage's surface and a software renderer drawing into it. */
  base::Status openOffScreen();
  /** Where a window of that size shows the stage drawn off-screen: scaled to fit, centred. */
  SDL_Rect shownArea(int windowWidth, int windowHeight) const;
  /** A point of a window showing the stage drawn off-screen, in stage coordinates. */
  display::Point windowToStage(double x, double y) const;
  void clearArea(const display::PixelBox& area);
  /** An error when SDL picked a video driver that shows nothing, unless SDL_VIDEODRIVER asked for it. */
  base::Status refuseInvisibleDriver();
  void applyCursor();
  void takeScheduledScreenshot();

  display::Stage& _stage;
  Options _options;
  SDL_Window* _window = nullptr;
  /** What draws the stage: into `_surface` when there is one (headless, or a window without a graphics card). */
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;
  /** In a window: the stage's frame, kept between presents (null when the renderer has no targets). */
  SDL_Texture* _canvas = nullptr;
  display::DamageTracker _damage;
  std::vector<display::PixelBox> _lastAreas;
  std::uint64_t _drawnLook = 0;
  std::unique_ptr<display::RenderContext> _context;
  std::unique_ptr<SdlInput> _input;
  SDL_Cursor* _cursors[3] = {nullptr, nullptr, nullptr};
  std::uint64_t _drawnVersion = 0;
  std::uint64_t _framesDrawn = 0;
  std::uint64_t _pixelsDrawn = 0;
  signals::ListenerId _renderListener = 0;
  signals::ListenerId _cursorListener = 0;
  signals::ListenerId _textListener = 0;
  std::uint64_t _screenshotTask = 0;
  bool _videoStarted = false;
};

}  // namespace platform::render
