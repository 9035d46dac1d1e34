/*
 * Drives a tutorial clip by the clip's own events: playback announces a change, the step number
 * goes up by one, and the new number picks the text and goes to analytics. Callers can also jump
 * to a step or finish early. The clip's end, the skip button and the caller all finish through one
 * path that runs once and lets go of the clip, so later calls meet the completed flag or a null
 * clip and do nothing. The text root decides which parts take presses, whether the skip button is
 * wired and which settings are written.
 */
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/buttons/LabelFit.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker::view::tutorial {

using framework::config::ConfigData;
using platform::display::Event;
using platform::display::MovieClip;

VideoPokerTutorial::VideoPokerTutorial(const platform::assets::AssetLibrary& library)
    : VideoPokerTutorial(library, nullptr, DEFAULT_ROOT) {}

VideoPokerTutorial::VideoPokerTutorial(const platform::assets::AssetLibrary& library, std::shared_ptr<MovieClip> clip,
                                       std::string textRoot)
    : _clip(clip ? std::move(clip) : library.create<MovieClip>(DEFAULT_CLIP)), _textRoot(std::move(textRoot)) {
  addChild(_clip);
  const platform::assets::ScreenBinding bind(SCREEN, *_clip);
  _txtCurrentStep = bind.findChild<platform::display::TextField>(TXT_CURRENT_STEP);
  // The pointer figure only shows where to press; presses go through it to the button or card below.
  // The machine tutorial's bubble lies over the cards and bar at some steps: only its skip button
  // takes presses, the rest lets them through to what the player is asked to touch.
  if (_textRoot == DEFAULT_ROOT) _clip->setMouseEnabled(false);
  for (const auto& part : _clip->children()) {
    // For the machine tutorial every direct child but btnSkip lets presses through; for another
    // text root only the pointer does, so that clip's other parts stay as they were.
    const bool passThrough = part->name() == POINTER || (_textRoot == DEFAULT_ROOT && part->name() != BTN_SKIP);
    if (!passThrough) continue;
    part->setMouseEnabled(false);
    if (auto* group = part->asContainer()) group->setMouseChildren(false);
  }
  _clip->addEventListener(EVENT_CHANGE, this, &VideoPokerTutorial::onChange);
  _clip->addEventListener(EVENT_COMPLETE, this, &VideoPokerTutorial::onComplete);
  _clip->addEventListener(EVENT_CHECKPOINT, this, &VideoPokerTutorial::onCheckpoint);
  _clip->addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerTutorial::onClipOnStage);
}

VideoPokerTutorial::~VideoPokerTutorial() { release(); }

void VideoPokerTutorial::start() {
  // After completion the clip is null, so a finished tutorial cannot be started again and
  // _completed stays true.
  if (!_clip) return;
  _currentStep = 1;
  _clip->gotoAndStop(1);
  showStepText();
  _clip->setVisible(true);
  _completed = false;
}

bool VideoPokerTutorial::next() {
  if (_completed) return false;
  if (_clip) _clip->play();
  return true;
}

void VideoPokerTutorial::end() { complete(); }

void VideoPokerTutorial::showStep(int step, int frame) {
  if (_completed || !_clip) return;
  _clip->gotoAndStop(frame);
  // The number is set outright, so later changes count from it: after showStep(4, frame) the next
  // change event shows step 5.
  enterStep(step);
}

void VideoPokerTutorial::onChange(Event&) {
  if (!_completed) enterStep(_currentStep + 1);
}

void VideoPokerTutorial::enterStep(int step) {
  _currentStep = step;
  showStepText();
  const std::string username = ConfigData::me().getValue("username").text();
  framework::analytics::QuentaAnalytics::me().trackEvent({username, _textRoot, _currentStep});
}

void VideoPokerTutorial::onCheckpoint(Event&) {
  if (!_completed) sigCheckpoint.dispatch();
}

void VideoPokerTutorial::onComplete(Event&) { complete(); }

void VideoPokerTutorial::onSkip(Event&) { complete(); }

void VideoPokerTutorial::onClipOnStage(Event&) {
  // The _skip test keeps a clip that is put on the stage again from getting a second click
  // listener.
  if (_textRoot != DEFAULT_ROOT || !_clip || _skip) return;
  const platform::assets::ScreenBinding bind(SCREEN, *_clip);
  _skip = bind.findChild<platform::display::Sprite>(BTN_SKIP);
  if (!_skip) return;
  if (auto label = bind.findChild<platform::display::TextField>(SKIP_LABEL_PATH))
    framework::buttons::LabelFit::setText(*label, framework::language::LangParser::me().getString(SKIP_KEY));
  _skip->addEventListener(platform::display::MouseEvent::CLICK, this, &VideoPokerTutorial::onSkip);
  _skip->setButtonMode(true);
  _skip->setUseHandCursor(true);
  _skip->setMouseChildren(false);
}

void VideoPokerTutorial::showStepText() {
  // A clip drawn without the field simply shows no text.
  if (_txtCurrentStep)
    _txtCurrentStep->setText(framework::language::LangParser::me().getString(_textRoot + std::to_string(_currentStep)));
}

void VideoPokerTutorial::complete() {
  if (_completed) return;
  auto keep = weak_from_this().lock();  // the parent may hold the last reference
  if (parent()) parent()->removeChild(this);
  _completed = true;
  release();

  auto& store = platform::store::LocalStore::getLocal(STORE);
  store.set(KEY_PASSED, 1);
  store.set(_textRoot, 1);
  // A failed write is only reported: the settings and the signal below still follow, as after a
  // successful one.
  if (auto written = store.flush(); !written)
    framework::tools::output("VideoPokerTutorial: the tutorial's completion was not written: " +
                             written.error().message);

  if (_textRoot == DEFAULT_ROOT) ConfigData::me().setValue("tutorial", false);
  ConfigData::me().setValue(_textRoot, 1);
  sigCompleted.dispatch(*this);
}

// Shared by complete() and the destructor; a second call finds null pointers and does nothing.
// Listeners are taken off because whoever supplied the clip may still hold it, and it could then
// outlive this object with handlers pointing here.
void VideoPokerTutorial::release() {
  if (_skip) _skip->removeEventListenersOf(this);
  _skip.reset();
  _txtCurrentStep.reset();
  if (!_clip) return;
  _clip->removeEventListenersOf(this);
  removeChild(_clip.get());
  _clip.reset();
}

}  // namespace games::videopoker::view::tutorial
