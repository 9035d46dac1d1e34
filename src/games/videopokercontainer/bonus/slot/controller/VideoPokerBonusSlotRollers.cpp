/*
 * Drives a row of reels as one: startSpin() sets them turning with a looping sound, finishSpin()
 * hands each its state, and onRollStop() counts their stop signals until the whole set is at rest.
 * The _reporting flag mutes that counting while reels are placed or halted without a result.
 * Sounds are remembered by slot, so that they can be stopped later.
 */
#include "games/videopokercontainer/bonus/slot/controller/VideoPokerBonusSlotRollers.hpp"

#include <algorithm>

#include "framework/audio/SoundManager.hpp"
#include "games/videopokercontainer/bonus/slot/config/VideoPokerBonusSlotConfig.hpp"

namespace games::videopokercontainer::bonus::slot::controller {

using framework::audio::SoundManager;

namespace {

// All or nothing: too few states or one unreadable entry gives an empty list, so callers test the
// size. Entries beyond count are ignored.
std::vector<VideoPokerBonusSlotRoll::State> statesOf(const nlohmann::json& states, std::size_t count) {
  std::vector<VideoPokerBonusSlotRoll::State> read;
  if (!states.is_array() || states.size() < count) return read;
  for (std::size_t i = 0; i < count; ++i) {
    auto state = VideoPokerBonusSlotRoll::stateOf(states[i]);
    if (!state) return {};
    read.push_back(*state);
  }
  return read;
}

}  // namespace

VideoPokerBonusSlotRollers::VideoPokerBonusSlotRollers(const platform::assets::AssetLibrary& library,
                                                       platform::runtime::EventLoop& loop,
                                                       platform::random::RandomSource* random,
                                                       const nlohmann::json& states, int count) {
  const auto& layout = config::VideoPokerBonusSlotConfig::me();
  const auto opening = statesOf(states, static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto reel = std::make_shared<VideoPokerBonusSlotRoll>(library, loop, random);
    reel->setPosition(layout.reelX(i), layout.spinnerPosition.y);
    reel->sigRollStop().add([this](VideoPokerBonusSlotRoll&) { onRollStop(); });
    addChild(reel);
    _reels.push_back(reel);
  }
  // The opening placement stops each reel once, silently and without a report: nothing spun.
  _reporting = false;
  // If the states did not read, opening is empty and each reel opens on a default state, figures
  // 0, 0, 0.
  for (std::size_t i = 0; i < _reels.size(); ++i)
    _reels[i]->result(i < opening.size() ? opening[i] : VideoPokerBonusSlotRoll::State{}, true);
  _reporting = true;
  _stopped = 0;
}

VideoPokerBonusSlotRollers::~VideoPokerBonusSlotRollers() { dispose(); }

void VideoPokerBonusSlotRollers::startSpin() {
  _stopped = 0;
  for (auto& reel : _reels) reel->spin();
  // Ends a loop left from an earlier spin before its slot number is overwritten, after which it
  // could no longer be stopped.
  stopSpinSound();
  _spinSound = SoundManager::playFX(SOUND_SPIN, true);
}

bool VideoPokerBonusSlotRollers::finishSpin(const nlohmann::json& states, bool atOnce) {
  const auto read = statesOf(states, _reels.size());
  // Checked before any reel is touched, so unreadable states leave the whole set turning.
  if (read.size() != _reels.size()) return false;
  for (std::size_t i = 0; i < _reels.size(); ++i) _reels[i]->result(read[i], atOnce);
  return true;
}

void VideoPokerBonusSlotRollers::stopOnLast() {
  // Each halted reel still signals its stop; muting keeps those signals from adding to the count,
  // playing stop sounds or announcing a finished spin.
  _reporting = false;
  for (auto& reel : _reels) reel->stopOnLast();
  _reporting = true;
  _stopped = 0;
  stopSpinSound();
}

void VideoPokerBonusSlotRollers::onRollStop() {
  if (!_reporting) return;
  // Reels may stop in any order: with three, the third signal brings the count to 3, resets it and
  // reports the set.
  if (++_stopped >= static_cast<int>(_reels.size())) {
    _stopped = 0;
    sigRollStop.dispatch();
    stopSpinSound();
  }
  // Finished sounds free their slots; keep only the ones still playing.
  std::erase_if(_stopSounds, [](const auto& sound) { return SoundManager::channelOf(sound.first) != sound.second; });
  const int slot = SoundManager::playFX(SOUND_STOP);
  // The channel is kept beside the slot because a slot number alone does not tell this sound from
  // a later one there.
  if (slot > -1) _stopSounds.emplace_back(slot, SoundManager::channelOf(slot));
}

void VideoPokerBonusSlotRollers::stopSpinSound() {
  if (_spinSound > -1) SoundManager::stopFX(_spinSound);
  // With -1 stored, a repeated call does nothing.
  _spinSound = -1;
}

void VideoPokerBonusSlotRollers::dispose() {
  // Pending reel stops are cancelled first, so no timer reports after the sounds are gone. The
  // destructor calls this too; a second run finds no timer, spin sound or stop sound left.
  for (auto& reel : _reels) reel->dispose();
  stopSpinSound();
  for (const auto& [slot, channel] : _stopSounds)
    if (SoundManager::channelOf(slot) == channel) SoundManager::stopFX(slot);
  _stopSounds.clear();
}

}  // namespace games::videopokercontainer::bonus::slot::controller
