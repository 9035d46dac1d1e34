#include "platform/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/RenderContext.hpp"
#include "platform/render/SdlInput.hpp"
#include "platform/runtime/Trace.hpp"

namespace platform::render {

using display::BitmapData;

namespace {

/** Whether an OpenGL renderer's name is that of one emulated on the processor (no graphics card). */
bool softwareOpenGl() {
  using GetString = const unsigned char* (*)(unsigned int);
  void* address = SDL_GL_GetProcAddress("glGetString");
  if (!address) return false;
  GetString getString = nullptr;
  std::memcpy(&getString, &address, sizeof getString);
  constexpr unsigned kRendererName = 0x1F01;  // GL_RENDERER
  const auto* text = getString(kRendererName);
  if (!text) return false;
  const std::string name = reinterpret_cast<const char*>(text);
  for (const char* emulated : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (name.find(emulated) != std::string::npos) return true;
  return false;
}

/**
 * Whether the window's renderer rasterises on the processor: SDL's own software renderer, or an OpenGL
 * emulated in software. Such a renderer draws each triangle on every core it has, far slower than the
 * stage's own rasteriser with its kept fills and pictures.
 */
bool rasterisesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  const std::string name = info.name ? info.name : "";
  return name.rfind("opengl", 0) == 0 && softwareOpenGl();
}

}  // namespace

Renderer::Renderer(display::Stage& stage, const Options& options) : _stage(stage), _options(options) {}

base::Result<std::unique_ptr<Renderer>> Renderer::create(display::Stage& stage, const Options& options) {
  std::unique_ptr<Renderer> r(new Renderer(stage, options));
  if (auto status = r->open(); !status) return status.error();
  return r;
}

base::Status Renderer::open() {
  const int w = _stage.stageWidth(), h = _stage.stageHeight();
  if (_options.headless) {
    if (auto opened = openOffScreen(); !opened) return opened;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return base::Error{1, std::string("cannot open a window (") + SDL_GetError() + "); run with --headless"};
    _videoStarted = true;
    // Without a display SDL falls back to a driver that draws nowhere: the window would be invisible.
    if (auto refused = refuseInvisibleDriver(); !refused) return refused;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _options.windowWidth > 0 ? _options.windowWidth : w,
                               _options.windowHeight > 0 ? _options.windowHeight : h, SDL_WINDOW_RESIZABLE);
    if (!_window)
      return base::Error{1, std::string("cannot open a window (") + SDL_GetError() + "); run with --headless"};
    SDL_Renderer* windowRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!windowRenderer) windowRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!windowRenderer) return base::Error{1, std::string("cannot create a renderer: ") + SDL_GetError()};
    // The stage keeps its design size; it is scaled to the window with bars where the shapes differ.
    if (rasterisesInSoftware(windowRenderer)) {
      // The stage is drawn as off-screen, and only the areas drawn again are copied to the window's own
      // pixels: no renderer of SDL's, which would draw the whole window through the processor again.
      SDL_DestroyRenderer(windowRenderer);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (auto opened = openOffScreen(); !opened) return opened;
      SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
    } else {
      _renderer = windowRenderer;
      SDL_RenderSetLogicalSize(_renderer, w, h);
      _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    if (_canvas) SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
    // SDL's renderer reports pointer positions in stage coordinates through its logical size; a window
    // drawn off-screen has none, so its positions are taken back through the area the stage is shown in.
    SdlInput::ToStage toStage;
    if (_surface) toStage = [this](double x, double y) { return windowToStage(x, y); };
    _input = std::make_unique<SdlInput>(_stage, _stage.loop(), std::move(toStage));
    _cursors[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    _cursors[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    _cursors[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    _cursorListener = _stage.sigCursorChanged.add([this] { applyCursor(); });
    _textListener = _stage.sigTextInput.add([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); });
  }
  _context = std::make_unique<display::RenderContext>(_renderer, _stage.stageProjection(), display::Matrix{}, _surface);
  _context->setKeepFills(_options.keepFills);
  _context->setKeepPictures(_options.keepPictures);
  _context->setDamageTracker(&_damage);
  _renderListener = _stage.loop().sigRender.add([this] { render(); });
  if (_options.screenshot)
    _screenshotTask = _stage.loop().setTimeout([this] { takeScheduledScreenshot(); },
                                               std::max<std::int64_t>(0, _options.screenshotAfterMs));
  return base::okStatus();
}

base::Status Renderer::openOffScreen() {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, _stage.stageWidth(), _stage.stageHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
  _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
  if (!_renderer) return base::Error{1, std::string("cannot create the off-screen renderer: ") + SDL_GetError()};
  return base::okStatus();
}

base::Status Renderer::refuseInvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return base::okStatus();
  // Asked for by name, it is what the caller wants.
  if (const char* wanted = SDL_getenv("SDL_VIDEODRIVER"); wanted && name == wanted) return base::okStatus();
  return base::Error{1, "there is no display to open a window on (SDL found only its '" + name +
                            "' video driver); run with --headless to play without a window"};
}

Renderer::~Renderer() {
  _stage.loop().sigRender.remove(_renderListener);
  _stage.loop().clearTimeout(_screenshotTask);
  _stage.sigCursorChanged.remove(_cursorListener);
  _stage.sigTextInput.remove(_textListener);
  _input.reset();
  _context.reset();
  for (SDL_Cursor* c : _cursors)
    if (c) SDL_FreeCursor(c);
  if (_canvas) SDL_DestroyTexture(_canvas);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::applyCursor() {
  SDL_ShowCursor(_stage.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
  if (SDL_Cursor* c = _cursors[static_cast<int>(_stage.cursor())]) SDL_SetCursor(c);
}

void Renderer::clearArea(const display::PixelBox& area) {
  const SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
  if (_surface) {
    SDL_FillRect(_surface, &r, SDL_MapRGBA(_surface->format, 0, 0, 0, 255));
    return;
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderFillRect(_renderer, &r);
}

bool Renderer::drawFrame(bool full) {
  _drawnVersion = _stage.displayVersion();
  // The stage's own look changes when a redraw is asked for (window exposed, resized, new projection).
  full = full || _stage.lookVersion() != _drawnLook || (_window && !_canvas && !_surface);
  _drawnLook = _stage.lookVersion();
  _context->setProjection(_stage.stageProjection());
  _lastAreas = _damage.update(_stage, *_context, {0, 0, _stage.stageWidth(), _stage.stageHeight()}, full);
  if (_lastAreas.empty()) return false;
  if (_canvas) SDL_SetRenderTarget(_renderer, _canvas);
  for (const auto& area : _lastAreas) {
    _context->setClip(&area);
    clearArea(area);
    _context->drawTree(_stage);
    _pixelsDrawn += std::uint64_t(area.area());
  }
  _context->setClip(nullptr);
  _context->endFrame();
  SDL_RenderFlush(_renderer);
  if (_canvas) SDL_SetRenderTarget(_renderer, nullptr);
  ++_framesDrawn;
  return true;
}

std::uint64_t Renderer::keptFillsDrawn() const { return _context ? _context->keptFillsDrawn() : 0; }

std::uint64_t Renderer::keptSamplesDrawn() const { return _context ? _context->keptSamplesDrawn() : 0; }

bool Renderer::render(bool force) {
  if (!force && _stage.displayVersion() == _drawnVersion) return false;
  const bool drew = drawFrame(force);
  if (_window && drew) present();
  return drew;
}

void Renderer::present() {
  if (_surface) {
    presentOnWindowSurface();
    return;
  }
  if (_canvas) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
  }
  SDL_RenderPresent(_renderer);
}

SDL_Rect Renderer::shownArea(int windowWidth, int windowHeight) const {
  const double scale = std::min(double(windowWidth) / _surface->w, double(windowHeight) / _surface->h);
  const int w = int(std::lround(_surface->w * scale)), h = int(std::lround(_surface->h * scale));
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

display::Point Renderer::windowToStage(double x, double y) const {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  const SDL_Rect shown = shownArea(windowWidth, windowHeight);
  if (shown.w <= 0 || shown.h <= 0) return {x, y};
  return {(x - shown.x) * _surface->w / shown.w, (y - shown.y) * _surface->h / shown.h};
}

void Renderer::presentOnWindowSurface() {
  SDL_Surface* screen = SDL_GetWindowSurface(_window);
  if (!screen) return;
  if (screen->w == _surface->w && screen->h == _surface->h) {
    // A resize or an exposure redraws the whole stage, so the areas drawn again are all that changed.
    std::vector<SDL_Rect> rects;
    rects.reserve(_lastAreas.size());
    for (const auto& area : _lastAreas) {
      SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
      SDL_Rect to = r;
      SDL_BlitSurface(_surface, &r, screen, &to);
      rects.push_back(r);
    }
    SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  // Another size: the whole stage, scaled to fit, with bars where the shapes differ.
  SDL_Rect to = shownArea(screen->w, screen->h);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_BlitScaled(_surface, nullptr, screen, &to);
  SDL_UpdateWindowSurface(_window);
}

std::shared_ptr<BitmapData> Renderer::capture() {
  render();
  if (_surface) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_ARGB8888, 0);
    return BitmapData::adopt(copy, false);
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  if (_canvas) {
    w = _stage.stageWidth();
    h = _stage.stageHeight();
  }
  auto picture = std::make_shared<BitmapData>(w, h, false, 0);
  // A presented frame is gone from the back buffer: read the kept frame, or draw it again and read it.
  if (_canvas)
    SDL_SetRenderTarget(_renderer, _canvas);
  else
    drawFrame(true);
  SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->surface()->pixels,
                       picture->surface()->pitch);
  if (_canvas) SDL_SetRenderTarget(_renderer, nullptr);
  picture->touch();
  return picture;
}

base::Status Renderer::saveFrame(const std::string& path) { return capture()->savePng(path); }

void Renderer::takeScheduledScreenshot() {
  _screenshotTask = 0;
  const std::string path = *_options.screenshot;
  if (auto status = saveFrame(path); !status) {
    runtime::Trace::write("screenshot failed: " + status.error().message);
    sigScreenshotFailed.dispatch(status.error().message);
    return;
  }
  runtime::Trace::write("screenshot saved: " + path);
  sigScreenshotSaved.dispatch(path);
}

}  // namespace platform::render
