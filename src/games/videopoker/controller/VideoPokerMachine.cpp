/*
 * Moves a hand through its statuses, from BET through DEALING, HOLD and GAME to END, and talks to
 * the server through the proxy. init() must run first because it stores the proxy that the
 * requests go through, and updateValues() supplies the ladder the bets are read from. startGame()
 * is the step function: the current status decides whether it sends a request, just moves on or
 * does nothing. One answer is awaited at a time; its handler stores the result and raises a
 * signal, or keeps the request so that the next startGame() can repeat it. The mini-game
 * settlement uses the same waiting slot but leaves the status alone.
 */
#include "games/videopoker/controller/VideoPokerMachine.hpp"

#include <utility>

#include "framework/error/Errors.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/constants/VideoPokerErrors.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

namespace games::videopoker::controller {

using model::constants::VideoPokerStatus;
using model::entities::ServerJson;
using model::serverdata::FirstHandResult;
using model::serverdata::MiniGameResult;
using model::serverdata::SecondHandResult;
using model::serverdata::TableData;

namespace {

int intOf(const pugi::xml_node& node) { return node.text().as_int(); }

}  // namespace

// Clearing the shared flag makes callbacks that outlive the machine, such as the login listener,
// return before they touch it. The proxy must still exist here if an answer is awaited.
VideoPokerMachine::~VideoPokerMachine() {
  *_alive = false;
  if (_gameconn && _wait) _gameconn->cancelResponse(*_wait);
}

// Keeps only a pointer to the proxy, so the proxy has to outlive its use here.
void VideoPokerMachine::init(Proxy& proxy) {
  _gameconn = &proxy;
  _currentState = VideoPokerStatus::BET;
  _gameFinished = false;
  _discarded.clear();
  // Standalone, nothing fills the shared model's user: the balance check reads the login's state.
  auto alive = _alive;
  proxy.sigLogin.add([this, alive](const std::shared_ptr<model::entities::UserData>& user) {
    if (!*alive || !user) return;
    _userState = user->userState();
    _knowsUserState = true;
  });
}

void VideoPokerMachine::updateValues() {
  _table = TableData::document();
  _ladderData = Proxy::getPrizeData();
  _betData = Proxy::getBetLadder();
  // A new table may have fewer rungs: position 4 on a ladder of 3 falls back to 0, and an empty
  // ladder gives -1, meaning no bet.
  if (_currentLadder >= static_cast<int>(_betData.size())) _currentLadder = _betData.empty() ? -1 : 0;
}

// ---- the bet ladder ----------------------------------------------------------------------------

int VideoPokerMachine::placeBet() {
  if (_betData.empty()) return 0;
  // Steps up one rung and wraps: with 5 rungs, 4 goes to 0, and the no-bet position -1 also goes
  // to 0.
  _currentLadder = (_currentLadder + 1) % static_cast<int>(_betData.size());
  return currentBet();
}

int VideoPokerMachine::placeBetMax() {
  if (_betData.empty()) return 0;
  _currentLadder = static_cast<int>(_betData.size()) - 1;
  return currentBet();
}

int VideoPokerMachine::currentBet() const {
  if (_currentLadder < 0) return 0;
  return intOf(_betData[static_cast<std::size_t>(_currentLadder)]);
}

// Returns the rung's "id" attribute from the table, not its index in _betData; -1 when no rung is
// chosen.
int VideoPokerMachine::currentLadder() const {
  if (_currentLadder < 0) return -1;
  return _betData[static_cast<std::size_t>(_currentLadder)].attribute("id").as_int();
}

// Reads the last prize row and takes the "bet" child whose zero-based place equals
// currentLadder(): id 2 picks the third child. Gives 0 without a rung, without rows or when the
// row is too short.
int VideoPokerMachine::getMaxPot() const {
  if (_currentLadder < 0 || _ladderData.empty()) return 0;
  int column = 0;
  for (const auto& bet : _ladderData.back().children("bet"))
    if (column++ == currentLadder()) return intOf(bet);
  return 0;
}

// ---- the hand ----------------------------------------------------------------------------------

bool VideoPokerMachine::balanceCovers() const {
  const auto& user = games::videopokercontainer::model::VideoPokerNorvelDataModel::me().userData();
  // The shared model's user takes precedence over the state kept here. If neither is known the
  // balance counts as 0, so a bet above 0 is refused.
  const int credits = user ? user->userState().fichas() : (_knowsUserState ? _userState.fichas() : 0);
  // A bet equal to the balance passes: 50 credits cover a bet of 50.
  return currentBet() <= credits;
}

void VideoPokerMachine::raiseShortOfCredits() {
  const std::string key(model::constants::VideoPokerErrors::getKey(framework::error::Errors::SALDO_INSUFICIENTE));
  const auto& lang = framework::language::LangParser::me();
  std::string text = lang.getString(key);
  std::string title = lang.getString(key + "_TITLE");
  // The fixed texts stand in when the string table has no entry for the key, so the pop-up is not
  // blank.
  if (text.empty()) text = "Saldo insuficiente";
  if (title.empty()) title = "Error";
  _gameconn->sigError.dispatch(framework::error::Errors::SALDO_INSUFICIENTE, title, text);
}

void VideoPokerMachine::arm(const char* command, void (VideoPokerMachine::*handler)(const Proxy::Response*)) {
  // Drops the previous wait first, so a late answer to an older request cannot reach the new
  // handler.
  if (_wait) _gameconn->cancelResponse(*_wait);
  auto alive = _alive;
  _wait = _gameconn->awaitResponse(command, [this, alive, handler](const Proxy::Response* response) {
    if (!*alive) return;
    // Emptied before the handler runs, because the handler may arm a new wait, as
    // askAgainOrGiveUp() does through send().
    _wait.reset();
    (this->*handler)(response);
  });
}

// True means a request went out or the hand reached its end; false means a refusal, the silent
// step from DEALING to HOLD, or a status with no step.
bool VideoPokerMachine::startGame() {
  if (_currentState == VideoPokerStatus::BET) {
    const bool retry = _pending && _pending->command == Proxy::GET_FIRST_HAND;
    // No pay table yet, or a position off the ladder: nothing to deal at.
    if (!retry && !hasBet()) return false;
    // A retry skips the bet and balance checks and repeats the kept request: if the deal failed at
    // position 2 and the bet has since moved to 3, position 2 is sent.
    if (!retry && !balanceCovers()) {
      raiseShortOfCredits();
      return false;
    }
    // Set before sending, because failed() compares the status with DEALING to decide whether to
    // step back to BET.
    _currentState = VideoPokerStatus::DEALING;
    send(retry ? *_pending : Request{Proxy::GET_FIRST_HAND, _currentLadder, {}});
    return true;
  }
  if (_currentState == VideoPokerStatus::DEALING) {
    _currentState = VideoPokerStatus::HOLD;
    return false;
  }
  if (_currentState == VideoPokerStatus::HOLD) {
    const bool retry = _pending && _pending->command == Proxy::GET_SECOND_HAND;
    _currentState = VideoPokerStatus::GAME;
    send(retry ? *_pending : Request{Proxy::GET_SECOND_HAND, -1, _discarded});
    return true;
  }
  if (_currentState == VideoPokerStatus::GAME) {
    _currentState = VideoPokerStatus::END;
    _gameFinished = true;
    return true;
  }
  return false;
}

// Takes the request by value, so askAgainOrGiveUp() can pass _sent itself although _sent is
// assigned here.
void VideoPokerMachine::send(Request request) {
  _sent = std::move(request);
  if (_sent.command == std::string_view(Proxy::GET_FIRST_HAND)) {
    _lostSettlement.reset();  // a new hand: the last one's settlement is not sent again
    arm(Proxy::GET_FIRST_HAND, &VideoPokerMachine::onFirstHand);
    _gameconn->getFirstHand(_sent.position);
  } else {
    // On a retry this puts the discards back to those first sent, undoing changes made since.
    _discarded = _sent.discards;
    arm(Proxy::GET_SECOND_HAND, &VideoPokerMachine::onSecondHand);
    _gameconn->getSecondHand(_sent.discards);
  }
  sigBusy.dispatch();
}

bool VideoPokerMachine::handStandsOnServer() const { return Proxy::handStands(_gameconn->lastFailure().serverError); }

// The server says the hand is open, or drawn: asking again is how its state is had.
void VideoPokerMachine::askAgainOrGiveUp(const char* giveUpStatus) {
  // One repeat is allowed per request: the first such refusal sends it again, a second in a row
  // gives up. A success or an ordinary failure clears the flag.
  if (_askedAgain) return giveUp(giveUpStatus);
  framework::tools::output("VideoPokerMachine: the server holds the hand (" +
                           std::to_string(_gameconn->lastFailure().serverError) + "); asking again for it");
  _askedAgain = true;
  send(_sent);
}

// The server keeps refusing the same request: the hand cannot be had, so play goes on without it.
void VideoPokerMachine::giveUp(const char* status) {
  framework::tools::output("VideoPokerMachine: the server refused the hand again; it is given up");
  // Without a kept request, the next startGame() from BET builds a new deal instead of repeating
  // the refused one.
  _pending.reset();
  _askedAgain = false;
  _currentState = status;
  auto alive = _alive;
  // Standalone, nobody else shows the server's error (the container does when embedded).
  if (_gameconn->standAlone()) {
    const auto error = model::constants::VideoPokerErrors::describe(_gameconn->lastFailure().serverError, "");
    _gameconn->sigError.dispatch(framework::error::Errors::GENERAL_ERROR, error.title, error.text);
    // A listener of the error signal may have destroyed the machine, so the flag is checked before
    // another member is used.
    if (!*alive) return;
  }
  sigHandFailed.dispatch();
}

void VideoPokerMachine::endMiniGame(int stepsPlayed) {
  _lostSettlement.reset();
  sendSettlement(stepsPlayed, false);
}

void VideoPokerMachine::settleAgain() {
  if (!_lostSettlement) return;
  // Taken out before sending, so a second call finds nothing and returns.
  const int steps = *std::exchange(_lostSettlement, std::nullopt);
  framework::tools::output("VideoPokerMachine: the settlement of " + std::to_string(steps) + " steps goes again");
  sendSettlement(steps, true);
}

void VideoPokerMachine::sendSettlement(int steps, bool again) {
  _settlementSteps = steps;
  _settlingAgain = again;
  arm(Proxy::SET_MINI_JUEGO_RESULT, &VideoPokerMachine::onMiniGame);
  _gameconn->setMiniJuegoResult(steps);
}

void VideoPokerMachine::onFirstHand(const Proxy::Response* response) {
  const auto* hand = response ? std::get_if<FirstHandResult>(response) : nullptr;
  if (!hand) {
    if (handStandsOnServer()) return askAgainOrGiveUp(VideoPokerStatus::BET);
    framework::tools::output("VideoPokerMachine: the first hand failed; the deal waits to be sent again");
    failed(VideoPokerStatus::DEALING, VideoPokerStatus::BET);
    return;
  }
  _pending.reset();
  _askedAgain = false;
  _firstHand = *hand;
  // The discards start as the full list of dealt cards; a draw sent with it unchanged names them
  // all.
  _discarded = _firstHand.cards();
  _userState = _firstHand.userState();
  _knowsUserState = true;
  // Clears the last hand's draw and prize, so prizeObject() does not report an old win during the
  // new hand.
  _secondHand.reset();
  _winPrize.reset();
  sigStartGame.dispatch();
}

void VideoPokerMachine::onSecondHand(const Proxy::Response* response) {
  const auto* hand = response ? std::get_if<SecondHandResult>(response) : nullptr;
  if (!hand) {
    if (handStandsOnServer()) return askAgainOrGiveUp(VideoPokerStatus::NEW_GAME);
    framework::tools::output("VideoPokerMachine: the second hand failed; the draw waits to be sent again");
    failed(VideoPokerStatus::GAME, VideoPokerStatus::HOLD);
    return;
  }
  _pending.reset();
  _askedAgain = false;
  _secondHand = *hand;
  _winPrize = hand->prizeData();
  _endCredits = hand->credits();
  _userState = hand->userState();
  _knowsUserState = true;
  auto alive = _alive;
  // With the status still GAME, this call sends nothing: it moves to END and marks the game
  // finished before listeners of sigEndGame run.
  startGame();
  if (*alive) sigEndGame.dispatch();
}

void VideoPokerMachine::failed(const char* waiting, const char* back) {
  _pending = _sent;
  _pendingLost = _gameconn->lastFailure().answerLost;
  _askedAgain = false;
  // Steps back only if the status is still the one the request left behind; a status changed
  // meanwhile stays.
  if (_currentState == waiting) _currentState = back;
  sigHandFailed.dispatch();
}

void VideoPokerMachine::onMiniGame(const Proxy::Response* response) {
  const auto* result = response ? std::get_if<MiniGameResult>(response) : nullptr;
  // Read and cleared at once, which limits the resend to one: if 3 steps are lost they are kept,
  // and if the resend is lost too they are dropped.
  const bool again = std::exchange(_settlingAgain, false);
  if (!result) {
    framework::tools::output("VideoPokerMachine: the mini-game settlement failed");
    // The server may have settled all the same: a settlement whose answer was lost can go again, once.
    if (_gameconn->lastFailure().answerLost && !again) _lostSettlement = _settlementSteps;
    sigHandFailed.dispatch();
    return;
  }
  _miniGameResult = *result;
  _userState = result->userState();
  _knowsUserState = true;
  _endCredits = _userState.fichas();
  // Replaces the draw's prize credits, so prizeObject() reports the settled figure from here on.
  if (_winPrize) _winPrize->credits = result->pf();
  sigEndMiniGame.dispatch();
}

// ---- results -----------------------------------------------------------------------------------

const SecondHandResult::PrizeData* VideoPokerMachine::winPrize() const { return _winPrize ? &*_winPrize : nullptr; }

VideoPokerMachine::PrizeObject VideoPokerMachine::prizeObject() const {
  PrizeObject prize;
  prize.endCredits = _endCredits;
  if (!_winPrize) return prize;
  prize.wonCredits = _winPrize->credits;
  prize.combo = _winPrize->slots;
  prize.currentWin = _winPrize->prizeId;
  prize.currentName = getCurrentName(_winPrize->prizeId).value_or("");
  return prize;
}

// If several entries share the id, the last one gives the name; with no match the result is empty.
std::optional<std::string> VideoPokerMachine::getCurrentName(int prizeId) const {
  std::optional<std::string> name;
  for (const auto& premio : TableData::getPrizeData())
    if (premio.attribute("id").as_int() == prizeId) name = premio.attribute("name").value();
  return name;
}

// Reports each rise once: with 2 stored, an answer of 3 returns true and stores 3, and the same
// answer checked again returns false. A rise to 0 is stored but not reported.
bool VideoPokerMachine::checkAchievements() {
  if (!_secondHand || !_secondHand->reto().is_object()) return false;
  const int current = ServerJson::intOf(_secondHand->reto(), "retoActual");
  if (current <= _achievementsUnlocked) return false;
  _achievementsUnlocked = current;
  return current > 0;
}

}  // namespace games::videopoker::controller
