#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"

namespace platform::display {

class MovieClip;
class TextField;

/**
 * The root of the display tree: a fixed design area (stageWidth x stageHeight) that the renderer scales
 * to its window. It steps the clips and sends enter-frame events on every frame of the loop, turns
 * pointer and keyboard input into events on the tree, and tracks the keyboard focus and the cursor.
 *
 * Pointer input (from the renderer's poller or the input script) comes in stage coordinates. A press and
 * a release on the same object make a click. Moving more than `PAN_THRESHOLD` px while pressed starts a
 * pan gesture on the object pressed; a press that became a pan makes no click.
 */
class Stage : public DisplayObjectContainer {
 public:
  enum class Cursor { Arrow, Hand, IBeam };
  static constexpr double PAN_THRESHOLD = 8;

  Stage(runtime::EventLoop& loop, int width, int height);
  ~Stage() override;

  int stageWidth() const { return _width; }
  int stageHeight() const { return _height; }
  runtime::EventLoop& loop() const { return _loop; }

  /** Frames per second of the loop, which steps clips and enter-frame listeners. */
  double frameRate() const { return _loop.frameRate(); }
  void setFrameRate(double fps) { _loop.setFrameRate(fps); }

  Projection stageProjection() const { return _projection; }
  void setStageProjection(const Projection& p);

  /** The object receiving keyboard input, or null (the stage itself gets it then). */
  DisplayObject* focus() const;
  void setFocus(DisplayObject* object);

  /** The system cursor can be hidden (`Mouse.hide`); the renderer follows `cursor()`. */
  bool cursorVisible() const { return _cursorVisible; }
  void setCursorVisible(bool on);
  /** The cursor the pointer should show now: a hand over a button, a beam over an input field. */
  Cursor cursor() const { return _cursor; }

  // --- Input, in stage coordinates. ---
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  /** The pointer left the window. */
  void pointerLeave();
  void wheel(double x, double y, int delta);
  void keyDown(int keyCode, std::uint32_t charCode = 0);
  void keyUp(int keyCode, std::uint32_t charCode = 0);
  /** Text typed (UTF-8), delivered to the focused input field. */
  void textInput(std::string_view utf8);
  Point pointer() const { return _pointer; }
  bool pointerPressed() const { return _pressed != nullptr; }

  /** The top-most object the pointer would hit at the stage point (the stage when none). */
  DisplayObject* hitTarget(double x, double y) const;

  /**
   * One frame: steps every clip on the stage, then sends ENTER_FRAME to every object listening. Asks
   * for the next frame while a clip plays or anything listens; a change in the tree asks for one too.
   */
  void stepFrame();

  /** Grows with every change of anything displayed, the renderer draws only when it moved. */
  std::uint64_t displayVersion() const { return contentVersion(); }
  /** Asks for a redraw without a change in the tree (window exposed, resized). */
  void requestRedraw() { invalidate(); }

  /** The cursor changed (shown, hidden, or its kind). */
  signals::Signal<> sigCursorChanged;
  /** The keyboard focus moved to an input field (true) or away from one (false): start or stop text input. */
  signals::Signal<bool> sigTextInput;

  bool isInteractive() const override { return true; }

 protected:
  void onTreeChanged() override { _loop.requestFrame(); }

 private:
  using Weak = std::weak_ptr<DisplayObject>;
  void updateHover(double x, double y);
  void dispatchMouse(DisplayObject* target, const char* type, bool bubbles, double x, double y);
  void updateCursor();
  std::vector<Weak> chainOf(DisplayObject* target) const;

  runtime::EventLoop& _loop;
  std::vector<std::weak_ptr<MovieClip>> _frameClips;  // reused every frame
  std::vector<Weak> _frameListeners;
  int _width;
  int _height;
  Projection _projection;
  signals::ListenerId _frameListener = 0;
  Weak _focus;
  Weak _hover;
  std::vector<Weak> _hoverChain;
  Weak _pressedWeak;
  DisplayObject* _pressed = nullptr;
  Point _pointer;
  Point _pressPoint;
  Point _panLast;
  bool _panning = false;
  bool _cursorVisible = true;
  Cursor _cursor = Cursor::Arrow;
};

}  // namespace platform::display
