#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"

#include "platform/display/Event.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::tutorial {

/**
 * Runs a tutorial over a drawn clip whose frames hold the steps. The clip stops itself at each step;
 * `next()` plays it on. It announces a step change with the event "change", a checkpoint with
 * "checkpoint" and its end with "complete". Each step shows the string-table text of the text root and
 * the step number ("IDS_TUTORIAL_STEP_1", ...) in the clip's `txtCurrentStep`, and is reported to
 * analytics.
 *
 * Completion (the clip's "complete", the skip button, or `end()`) happens once: the runner takes itself
 * off the screen, lets go of the clip, writes "passed" = 1 and <text root> = 1 to the local store
 * "vpStandalone", sets the settings "tutorial" (machine tutorial only) and <text root>, and raises
 * `sigCompleted`. Afterwards nothing the clip or the player does changes anything.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerTutorial : public platform::display::Sprite {
 public:
  /** The machine tutorial: its clip and text root. */
  static constexpr const char* DEFAULT_CLIP = "VideoPokerTutorialUI";
  static constexpr const char* DEFAULT_ROOT = "IDS_TUTORIAL_STEP_";
  static constexpr const char* STORE = "vpStandalone";
  static constexpr const char* KEY_PASSED = "passed";
  static constexpr const char* TXT_CURRENT_STEP = "txtCurrentStep";
  static constexpr const char* BTN_SKIP = "btnSkip";
  static constexpr const char* POINTER = "pointer";
  static constexpr const char* SKIP_KEY = "IDS_TUTORIAL_SKIP";
  static constexpr const char* EVENT_CHANGE = "change";
  static constexpr const char* EVENT_CHECKPOINT = "checkpoint";
  static constexpr const char* EVENT_COMPLETE = "complete";
  static constexpr const char* SKIP_LABEL_PATH = "btnSkip/label";
  /** What a tutorial's clip may hold: every one is optional, a clip without the step text shows none. */
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {TXT_CURRENT_STEP, platform::assets::ChildKind::Text, true},
      {POINTER, platform::assets::ChildKind::Any, true},
      {BTN_SKIP, platform::assets::ChildKind::Sprite, true},
      {SKIP_LABEL_PATH, platform::assets::ChildKind::Text, true},
  };
  /** The machine tutorial. */
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerTutorial", DEFAULT_CLIP, CHILDREN};

  /** The machine tutorial over a new `VideoPokerTutorialUI` from the library. */
  explicit VideoPokerTutorial(const platform::assets::AssetLibrary& library);
  /** A tutorial over the given clip (null: a new `VideoPokerTutorialUI`) with its own text root. */
  VideoPokerTutorial(const platform::assets::AssetLibrary& library, std::shared_ptr<platform::display::MovieClip> clip,
                     std::string textRoot = DEFAULT_ROOT);
  ~VideoPokerTutorial() override;

  /** Shows step 1: the clip stands at frame 1, with the step's text when it has the field. */
  void start();
  /** Plays the clip on, unless completed; true while the tutorial is not completed. */
  bool next();
  /** Completes the tutorial at once. */
  void end();
  /** Shows step at once, the clip standing at frame (a step the player's action has reached). */
  void showStep(int step, int frame);

  bool completed() const { return _completed; }
  int currentStep() const { return _currentStep; }
  const std::string& textRoot() const { return _textRoot; }
  /** The clip; null once completed. */
  const std::shared_ptr<platform::display::MovieClip>& clip() const { return _clip; }

  /** Once, at completion, after the store has been written. */
  platform::signals::Signal<VideoPokerTutorial&> sigCompleted;
  /** Whenever the clip announces "checkpoint". */
  platform::signals::Signal<> sigCheckpoint;

 private:
  void onChange(platform::display::Event& event);
  void onCheckpoint(platform::display::Event& event);
  void onComplete(platform::display::Event& event);
  void onClipOnStage(platform::display::Event& event);
  void onSkip(platform::display::Event& event);
  void enterStep(int step);
  void showStepText();
  void complete();
  void release();

  std::shared_ptr<platform::display::MovieClip> _clip;
  std::shared_ptr<platform::display::TextField> _txtCurrentStep;
  std::shared_ptr<platform::display::Sprite> _skip;
  std::string _textRoot;
  int _currentStep = 1;
  bool _completed = false;
};

}  // namespace games::videopoker::view::tutorial
