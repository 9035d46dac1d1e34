#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/model/entities/UserState.hpp"
#include "games/videopoker/model/serverdata/FirstHandResult.hpp"
#include "games/videopoker/model/serverdata/MiniGameResult.hpp"
#include "games/videopoker/model/serverdata/SecondHandResult.hpp"
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::controller {

/**
 * The state of one video-poker game: where the player stands in a hand (a `VideoPokerStatus`), the
 * bet chosen in the pay table's ladder, the cards to replace and the records of the current hand. It
 * steps the hand on request, checks the bet against the credits before a deal, sends the hand
 * requests through the proxy and signals each answer. It draws nothing.
 *
 * Between a hand request and its answer exactly one handler is armed. When the request fails (an
 * error answer, a refused hand id, a malformed answer, no answer possible) the hand goes back to where
 * the player can act again, "bet" or "hold", and `sigHandFailed` says so. The server may have dealt or
 * drawn all the same, so a failed deal or draw stays pending: the next step sends exactly the same
 * request again (same bet position, same hand id and discards), which the server answers with the
 * hand as it stands. A server that still says the hand is open (15) or already drawn (17) is asked
 * once more by itself; a second such answer gives the hand up rather than loop.
 *
 * A double-or-nothing settlement whose answer could not come (the connection went) is kept, with its
 * count, until the player moves on to a new hand: `settleAgain` sends it once more, and the server
 * answers a repeat as it settled it, paying nothing twice.
 */
class VideoPokerMachine {
 public:
  using Proxy = serverconn::VideoPokerProxy;

  /** What a prize shows, built afresh on each read. */
  struct PrizeObject {
    /** The credits won (after a mini-game, its final prize). */
    int wonCredits = 0;
    /** The winning slots, in lighting order. */
    std::vector<int> combo;
    int endCredits = 0;
    std::string currentName;
    /** The prize id. */
    int currentWin = 0;
  };

  VideoPokerMachine() = default;
  ~VideoPokerMachine();
  VideoPokerMachine(const VideoPokerMachine&) = delete;
  VideoPokerMachine& operator=(const VideoPokerMachine&) = delete;

  /** Stores the proxy (which must outlive the machine); status "bet", nothing finished, no discards. */
  void init(Proxy& proxy);
  /** Takes the prize list and the bet ladder of the pay table that has just arrived. */
  void updateValues();

  /** The next position of the ladder (the first press 0, after the last 0 again); its bet amount. */
  int placeBet();
  /** The last position of the ladder; its bet amount. */
  int placeBetMax();
  /** The bet amount at the current position; 0 before the first bet. */
  int currentBet() const;
  /** The `id` of the bet at the current position (the pay tables show column id + 1); -1 before a bet. */
  int currentLadder() const;
  /** 0 before the first bet; else what the top prize (the last `premio`) pays in the current column. */
  int getMaxPot() const;

  /** One step of the hand; true when it sent a request or ended the hand. */
  bool startGame();
  /** A bet position of the ladder is chosen: a deal can be asked for. */
  bool hasBet() const { return _currentLadder >= 0 && _currentLadder < static_cast<int>(_betData.size()); }
  /** A deal or draw failed and waits to be sent again as it was. */
  bool hasPendingRequest() const { return _pending.has_value(); }
  /** The pending request failed because no answer could come: it goes again once the server is back. */
  bool pendingAnswerLost() const { return _pending && _pendingLost; }
  /** Asks the server to settle the double-or-nothing game with the steps played. */
  void endMiniGame(int stepsPlayed);
  /** A settlement failed because no answer could come: it can be sent again (`settleAgain`). */
  bool settlementAnswerLost() const { return _lostSettlement.has_value(); }
  /** Sends the lost settlement again, once, with the same count; its answer or failure comes as for the first. */
  void settleAgain();
  void finishGame() { _gameFinished = false; }
  void restart() { _currentState = model::constants::VideoPokerStatus::NEW_GAME; }
  /** The player moves on: a lost settlement is no longer sent again (the next hand's answer brings the balance). */
  void newGame() {
    _currentState = model::constants::VideoPokerStatus::BET;
    _lostSettlement.reset();
  }

  const std::string& currentState() const { return _currentState; }
  void setCurrentState(std::string state) { _currentState = std::move(state); }
  const std::vector<int>& discarded() const { return _discarded; }
  void setDiscarded(std::vector<int> codes) { _discarded = std::move(codes); }

  const model::serverdata::FirstHandResult& firstHand() const { return _firstHand; }
  /** None from the first-hand answer until the second-hand answer. */
  const std::optional<model::serverdata::SecondHandResult>& secondHand() const { return _secondHand; }
  const model::serverdata::MiniGameResult& miniGameResult() const { return _miniGameResult; }
  const model::entities::UserState& userState() const { return _userState; }
  int endCredits() const { return _endCredits; }
  /** The second hand's prize (its credits become the final prize after a mini-game); none without a prize. */
  const model::serverdata::SecondHandResult::PrizeData* winPrize() const;
  PrizeObject prizeObject() const;
  /** The `name` of the last `premio` of the current pay table with this id; none when no prize has it. */
  std::optional<std::string> getCurrentName(int prizeId) const;

  int achievementsUnlocked() const { return _achievementsUnlocked; }
  void setAchievementsUnlocked(int count) { _achievementsUnlocked = count; }
  void setAchievementsConfig(std::shared_ptr<const pugi::xml_document> config) {
    _achievementsConfig = std::move(config);
  }
  /** Takes a new earned-step count from the second hand's challenge object; true when it rose above 0. */
  bool checkAchievements();

  /** Set when a hand has ended and its result is not yet shown. */
  bool _gameFinished = false;
  /** Challenge steps the player has earned on the stage. */
  int _achievementsUnlocked = 0;
  std::shared_ptr<const pugi::xml_document> _achievementsConfig;

  /** The first-hand answer is stored. */
  platform::signals::Signal<> sigStartGame;
  /** The second-hand answer is stored. */
  platform::signals::Signal<> sigEndGame;
  /** The settlement answer is stored. */
  platform::signals::Signal<> sigEndMiniGame;
  /** A hand request was sent. */
  platform::signals::Signal<> sigBusy;
  /** A hand request failed; the status is back where the player can act ("bet", "hold" or "new-game"). */
  platform::signals::Signal<> sigHandFailed;

 private:
  bool balanceCovers() const;
  void raiseShortOfCredits();
  void onFirstHand(const Proxy::Response* response);
  void onSecondHand(const Proxy::Response* response);
  void onMiniGame(const Proxy::Response* response);
  /** Sends the double-or-nothing settlement of `steps`; `again` when it repeats one whose answer was lost. */
  void sendSettlement(int steps, bool again);
  void arm(const char* command, void (VideoPokerMachine::*handler)(const Proxy::Response*));
  /** A hand request as it went out, to be sent again as it was. */
  struct Request {
    const char* command = nullptr;
    int position = -1;
    std::vector<int> discards;
  };
  void send(Request request);
  /** The failed request was answered 15 (a hand is open) or 17 (the hand is drawn). */
  bool handStandsOnServer() const;
  /** Sends the same request once more; the second time gives the hand up, with the status given. */
  void askAgainOrGiveUp(const char* giveUpStatus);
  void giveUp(const char* status);
  /** A deal or draw failed: it stays pending, and the status goes back from waiting to back. */
  void failed(const char* waiting, const char* back);

  Proxy* _gameconn = nullptr;
  std::string _currentState;
  int _currentLadder = -1;
  /** Keeps the nodes below valid when a later answer replaces the pay table. */
  std::shared_ptr<const pugi::xml_document> _table;
  std::vector<pugi::xml_node> _ladderData;
  std::vector<pugi::xml_node> _betData;
  std::vector<int> _discarded;
  model::serverdata::FirstHandResult _firstHand;
  std::optional<model::serverdata::SecondHandResult> _secondHand;
  std::optional<model::serverdata::SecondHandResult::PrizeData> _winPrize;
  model::serverdata::MiniGameResult _miniGameResult;
  model::entities::UserState _userState;
  bool _knowsUserState = false;
  int _endCredits = 0;
  std::optional<Proxy::WaitId> _wait;
  Request _sent;
  std::optional<Request> _pending;
  bool _pendingLost = false;
  bool _askedAgain = false;
  /** The count of the settlement last sent; whether it is the lost one sent again. */
  int _settlementSteps = 0;
  bool _settlingAgain = false;
  std::optional<int> _lostSettlement;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::controller
