#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/SoundManager.hpp"
#include "framework/components/IncrementalDisplay.hpp"
#include "games/videopokercontainer/bonus/IBonusGame.hpp"
#include "games/videopokercontainer/bonus/slot/controller/VideoPokerBonusSlotRollers.hpp"
#include "games/videopokercontainer/bonus/slot/model/VideoPokerBonusSlotMachine.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::bonus::slot {

/** What the slot uses of the program. */
struct SlotServices {
  const platform::assets::AssetLibrary& library;
  platform::runtime::EventLoop& loop;
  platform::tween::Tweener& tweener;
  /** The spin strips' first frames; none: frame 1. */
  platform::random::RandomSource* random = nullptr;
  /** The hosting page's functions (external payments); empty where none can be called. */
  std::function<void(const std::string&, const std::vector<std::string>&)> pageCall = {};
};

/**
 * The three-reel bonus slot. The player pulls the lever (or presses the reels); each spin uses a free
 * spin or costs the credits of the bet the server names in its last result; the server decides the
 * figures, the stop times, the prize, the balance and the next spin's bet. The slot shows the reels stopping, marks the prize row won, counts the credits and blinks
 * its highlights. A play that brings no result stops the reels on their figures and waits again.
 */
class VideoPokerBonusSlotController final : public IBonusGame {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;
  static constexpr const char* SYMBOL = "VideoPokerNorvelBonusSlotUI";
  static constexpr int PRIZE_ROWS = 9;
  static constexpr int LEVER_PULLED = 8;
  /** The credits pack the buy button buys. */
  static constexpr int BUY_COINS_ITEM = 1;
  static constexpr const char* SOUND_WIN = "com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotPrizeWin";
  /** How long after the reels stop a spin without a prize waits again. */
  static constexpr std::int64_t NO_PRIZE_RETURN_MS = 300;

  static constexpr ChildSpec CHILDREN[] = {
      {"btnPlay", ChildKind::Clip},
      {"btnClose", ChildKind::Sprite},
      {"btnBuy", ChildKind::Clip},
      {"btnBuy/textLabel", ChildKind::Text},
      {"freeSpinsLabel", ChildKind::Text},
      {"txtFreeSpins", ChildKind::Text},
      {"txtCoins", ChildKind::Text},
      {"txtDisplayLCD", ChildKind::Text},
      {"txtCostLabel", ChildKind::Text},
      {"txtCost", ChildKind::Text},
      {"taulaPremis", ChildKind::Sprite},
      {"taulaPremis/txtPremio0", ChildKind::Text},
      {"taulaPremis/txtPremio1", ChildKind::Text},
      {"taulaPremis/txtPremio2", ChildKind::Text},
      {"taulaPremis/txtPremio3", ChildKind::Text},
      {"taulaPremis/txtPremio4", ChildKind::Text},
      {"taulaPremis/txtPremio5", ChildKind::Text},
      {"taulaPremis/txtPremio6", ChildKind::Text},
      {"taulaPremis/txtPremio7", ChildKind::Text},
      {"taulaPremis/txtPremio8", ChildKind::Text},
      {"mcPremio0Highlight", ChildKind::Any},
      {"mcPremio1Highlight", ChildKind::Any},
      {"mcPremio2Highlight", ChildKind::Any},
      {"mcPremio3Highlight", ChildKind::Any},
      {"mcPremio4Highlight", ChildKind::Any},
      {"mcPremio5Highlight", ChildKind::Any},
      {"mcPremio6Highlight", ChildKind::Any},
      {"mcPremio7Highlight", ChildKind::Any},
      {"mcPremio8Highlight", ChildKind::Any},
      {"titleHighlight", ChildKind::Any},
      {"creditsHighlight", ChildKind::Any},
      {"displayHighlight", ChildKind::Any},
      {"spinsHighlight", ChildKind::Any},
      {"rodillosHighlight", ChildKind::Any},
      {"slotHighlight", ChildKind::Any},
      {"bolaHighlight", ChildKind::Any},
      {"rodillosHolder", ChildKind::Sprite},
      {"arrow", ChildKind::Any},
      {"shopWindow", ChildKind::Any},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerBonusSlotController", SYMBOL, CHILDREN};

  /** A highlight set: its items, the fade time (s) and the total time (ms; 0 endless). */
  struct HighlightSet {
    std::vector<std::string> items;
    double fadeSeconds = 0.6;
    std::int64_t totalMs = 0;
  };
  static const HighlightSet IDLE_HIGHLIGHT_ITEMS;
  static const HighlightSet SPIN_HIGHLIGHT_ITEMS;
  static const HighlightSet FREE_SPIN_HIGHLIGHT_ITEMS;
  static const std::array<const char*, 7> ALL_HIGHLIGHT_ITEMS;
  /** The win set of a prize row: 2400 + (1800 - 10 x row) ms. */
  static HighlightSet winHighlight(int row);

  VideoPokerBonusSlotController(const SlotServices& services,
                                std::shared_ptr<videopokercontainer::model::VideoPokerBonusData> record);
  ~VideoPokerBonusSlotController() override;

  platform::signals::Signal<const std::vector<int>&>& sigPlay() override { return _sigPlay; }
  platform::signals::Signal<>& sigReady() override { return _sigReady; }
  platform::signals::Signal<>& sigEnd() override { return _sigEnd; }
  platform::signals::Signal<int>& sigBuy() override { return _sigBuy; }
  platform::signals::Signal<int, const std::string&, const std::string&>& sigError() override { return _sigError; }
  platform::signals::Signal<>& sigUserDataUpdated() override { return _sigUserDataUpdated; }
  void setData(std::shared_ptr<videopokercontainer::model::VideoPokerBonusData> data) override;
  void playFailed() override;
  platform::display::DisplayObjectPtr view() override { return _view; }

  /** A pull of the lever ended (a release, or the lever reached its last pulled frame). */
  void doSpin();
  void closeBonus();
  void showShop();

  const std::string& currentState() const { return _machine.currentState(); }
  int freeSpinsLeft() const { return _freeSpins; }
  controller::VideoPokerBonusSlotRollers& rollers() { return *_rollers; }
  framework::components::IncrementalDisplay& creditsDisplay() { return *_credits; }
  framework::components::IncrementalDisplay& freeSpinsDisplay() { return *_freeSpinsDisplay; }
  const std::shared_ptr<platform::display::TextField>& messageField() const { return _txtDisplay; }
  const std::shared_ptr<platform::display::TextField>& costField() const { return _txtCost; }
  const std::shared_ptr<platform::display::MovieClip>& lever() const { return _lever; }
  /** The highlight items blinking now. */
  const std::vector<std::string>& highlighted() const { return _highlighted.items; }
  /** The prize row marked, -1 for none. */
  int markedRow() const;

 private:
  void createDisplays();
  /** Fills the prize table's rows; off the web the whole table then becomes one picture. */
  void fillPrizeTable();
  /** Replaces the table's children by one transparent picture of them, where they stood. */
  static void drawAsOnePicture(platform::display::Sprite& table);
  void trackSpinMouse(platform::display::Event& event);
  void onPullMove(platform::display::Event& event);
  void onPullEnd(platform::display::Event& event);
  void updateState();
  void handleResult();
  void returnToWaiting();
  void setHighlight(const HighlightSet& set);
  void startBlink(const std::shared_ptr<platform::display::DisplayObject>& item, std::uint64_t generation);
  void setPullsEnabled(bool on);
  int cost(int bet) const;
  int currentBet() const;
  void showFreeSpins(int fromServer);
  /** The cost of the bet the current result names. */
  void showCost();
  void track(const char* action);

  SlotServices _services;
  std::shared_ptr<videopokercontainer::model::VideoPokerBonusData> _record;
  std::shared_ptr<platform::display::Sprite> _view;
  model::VideoPokerBonusSlotMachine _machine;
  std::shared_ptr<controller::VideoPokerBonusSlotRollers> _rollers;
  std::shared_ptr<platform::display::MovieClip> _lever;
  std::shared_ptr<platform::display::MovieClip> _btnBuy;
  std::shared_ptr<platform::display::TextField> _txtDisplay;
  std::shared_ptr<platform::display::TextField> _txtCost;
  std::unique_ptr<framework::components::IncrementalDisplay> _credits;
  std::unique_ptr<framework::components::IncrementalDisplay> _freeSpinsDisplay;
  std::unique_ptr<framework::components::IncrementalDisplay> _message;
  std::array<std::shared_ptr<platform::display::DisplayObject>, PRIZE_ROWS> _rowHighlights;
  int _freeSpins = 0;
  HighlightSet _highlighted;
  std::int64_t _highlightStart = 0;
  std::uint64_t _highlightGeneration = 0;
  bool _awaitingResult = false;
  bool _pullsEnabled = true;
  bool _pulling = false;
  double _pressY = 0;
  platform::runtime::TaskId _returnTimer = 0;
  platform::display::ListenerId _moveListener = 0;
  platform::display::ListenerId _upListener = 0;
  bool _closed = false;
  int _winSound = -1;
  framework::audio::SoundManager::Channel _winChannel;
  platform::signals::Signal<const std::vector<int>&> _sigPlay;
  platform::signals::Signal<> _sigReady;
  platform::signals::Signal<> _sigEnd;
  platform::signals::Signal<int> _sigBuy;
  platform::signals::Signal<int, const std::string&, const std::string&> _sigError;
  platform::signals::Signal<> _sigUserDataUpdated;
};

}  // namespace games::videopokercontainer::bonus::slot
