#pragma once

#include <memory>

#include "games/videopoker/settings/CardAnimSettings.hpp"
#include "games/videopoker/settings/LogoSettings.hpp"
#include "games/videopoker/settings/MachineSettings.hpp"
#include "games/videopoker/settings/RankingSettings.hpp"
#include "games/videopoker/settings/ShopSettings.hpp"
#include "games/videopoker/settings/TauleSettings.hpp"

namespace games::videopoker::settings {

/**
 * The registry of the look settings that differ by platform. The phone or web settings fill it once at
 * start-up; every machine then calls `run()`, which fills only what is still unset, so those values stay
 * in force for every machine. A record that is unset reads as null.
 */
class VideoPokerSettings {
 public:
  static VideoPokerSettings& me();

  /**
   * The machine run, called by every machine as it is built: fills the unset records with the
   * standalone machine's values, always sets the button filters to `NONE` in every state, and sets the
   * button label colours when none are set.
   */
  static void run();

  VideoPokerSettings(const VideoPokerSettings&) = delete;
  VideoPokerSettings& operator=(const VideoPokerSettings&) = delete;

  const std::shared_ptr<LogoSettings>& logoSettings() const { return _logoSettings; }
  void setLogoSettings(std::shared_ptr<LogoSettings> v) { _logoSettings = std::move(v); }
  const std::shared_ptr<TauleSettings>& tauleSettings() const { return _tauleSettings; }
  void setTauleSettings(std::shared_ptr<TauleSettings> v) { _tauleSettings = std::move(v); }
  const std::shared_ptr<CardAnimSettings>& cardAnimSettings() const { return _cardAnimSettings; }
  void setCardAnimSettings(std::shared_ptr<CardAnimSettings> v) { _cardAnimSettings = std::move(v); }
  const std::shared_ptr<MachineSettings>& machineSettings() const { return _machineSettings; }
  void setMachineSettings(std::shared_ptr<MachineSettings> v) { _machineSettings = std::move(v); }
  const std::shared_ptr<ShopSettings>& shopSettings() const { return _shopSettings; }
  void setShopSettings(std::shared_ptr<ShopSettings> v) { _shopSettings = std::move(v); }
  const std::shared_ptr<RankingSettings>& rankingSettings() const { return _rankingSettings; }
  void setRankingSettings(std::shared_ptr<RankingSettings> v) { _rankingSettings = std::move(v); }

  /** The machine's bottom bar shows its ranking button while this is true. */
  bool _showRanking = true;

  /** Card deal and hold values of the standalone machine and the web branch. */
  static std::shared_ptr<CardAnimSettings> standaloneCardAnimSettings();
  /** Card deal and hold values of Android and iOS: other slots, and a hold look that frees its snapshot. */
  static std::shared_ptr<CardAnimSettings> phoneCardAnimSettings();

  /** Forgets every record and the first-run mark; for tests, which need a fresh process state. */
  static void resetForTests();

 private:
  VideoPokerSettings() = default;
  void runMachine();

  bool _ranOnce = false;
  std::shared_ptr<LogoSettings> _logoSettings;
  std::shared_ptr<TauleSettings> _tauleSettings;
  std::shared_ptr<CardAnimSettings> _cardAnimSettings;
  std::shared_ptr<MachineSettings> _machineSettings;
  std::shared_ptr<ShopSettings> _shopSettings;
  std::shared_ptr<RankingSettings> _rankingSettings;
};

}  // namespace games::videopoker::settings
