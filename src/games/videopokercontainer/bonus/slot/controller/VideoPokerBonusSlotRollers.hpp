#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/audio/SoundManager.hpp"
#include "games/videopokercontainer/bonus/slot/controller/VideoPokerBonusSlotRoll.hpp"

namespace games::videopokercontainer::bonus::slot::controller {

/**
 * The slot's reels side by side (`VideoPokerBonusSlotConfig`): they start together, each stops at its
 * own time, and the set reports once the last has stopped. It plays the spin and stop sounds, and stops
 * only its own sounds when disposed.
 */
class VideoPokerBonusSlotRollers final : public platform::display::Sprite {
 public:
  static constexpr const char* SOUND_SPIN = "com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotSpin";
  static constexpr const char* SOUND_STOP = "com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotRollStop";

  /** The reels open at once on the figures of `states` (the last result's reel states). */
  VideoPokerBonusSlotRollers(const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                             platform::random::RandomSource* random, const nlohmann::json& states, int count = 3);
  ~VideoPokerBonusSlotRollers() override;

  void startSpin();
  /** Reel i stops on states[i] at its spin time; false, and nothing changes, when the states do not read. */
  bool finishSpin(const nlohmann::json& states, bool atOnce = false);
  /** Every reel still turning stops now on its last figures, without a report. */
  void stopOnLast();
  void dispose();

  const std::vector<std::shared_ptr<VideoPokerBonusSlotRoll>>& reels() const { return _reels; }
  /** The looping spin sound's slot, -1 when none plays. */
  int spinSound() const { return _spinSound; }
  /** The last reel has stopped. */
  platform::signals::Signal<> sigRollStop;

 private:
  void onRollStop();
  void stopSpinSound();

  std::vector<std::shared_ptr<VideoPokerBonusSlotRoll>> _reels;
  int _stopped = 0;
  int _spinSound = -1;
  bool _reporting = true;
  /** The stop sounds started, with their channels: a slot another sound took since is not stopped. */
  std::vector<std::pair<int, framework::audio::SoundManager::Channel>> _stopSounds;
};

}  // namespace games::videopokercontainer::bonus::slot::controller
