#include "games/videopoker/MainVideoPoker.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/error/ErrorText.hpp"
#include "framework/error/Errors.hpp"
#include "framework/events/QuentaEvent.hpp"
#include "framework/events/QuentaEventType.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/login/MainLoginEvent.hpp"
#include "framework/tools/display/FPSCounter.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/model/constants/VideoPokerActions.hpp"
#include "games/videopoker/model/constants/VideoPokerAlertTypes.hpp"
#include "games/videopoker/model/constants/VideoPokerMainDataTypes.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/display/Stage.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker {

using framework::config::ConfigData;
using framework::error::Errors;
using framework::error::ErrorText;
using framework::events::QuentaEvent;
using framework::events::QuentaEventType;
using framework::language::LangParser;
using model::constants::VideoPokerActions;
using model::constants::VideoPokerAlertTypes;
using model::constants::VideoPokerMainDataTypes;
using model::constants::VideoPokerStatus;
using videopokercontainer::model::VideoPokerNorvelDataModel;
using M = view::VideoPokerMainActions;

namespace {

constexpr const char* CARDS_READY = "cards-ready";
constexpr const char* HIDE_MINIGAME_READY = "hideMiniGame";
constexpr const char* CONNECTING_KEY = "ID_TXTCONECTANDO";

/** The machine's sounds by the short names the hand chain uses. */
const char* soundAsset(std::string_view shortName) {
  static const std::map<std::string_view, const char*> assets{
      {"Error", "com.quenta.videopoker.audio.Error"},
      {"BetSound", "com.quenta.videopoker.audio.BetSound"},
      {"BetMaxSound", "com.quenta.videopoker.audio.BetMaxSound"},
      {"click", "click"},
      {"Cards", "com.quenta.videopoker.audio.Cards"},
      {"Hold", "com.quenta.videopoker.audio.Hold"},
      {"Unhold", "com.quenta.videopoker.audio.Unhold"},
      {"Finish", "com.quenta.videopoker.audio.Finish"},
      {"IncrementSound", "com.quenta.videopoker.audio.IncrementSound"},
      {"NoPremioJoJo", "com.quenta.videopoker.audio.NoPremioJoJo"},
  };
  auto it = assets.find(shortName);
  return it == assets.end() ? nullptr : it->second;
}

ConfigData& config() { return ConfigData::me(); }

}  // namespace

MainVideoPoker::MainVideoPoker(Services services, bool standAlone, platform::display::DisplayObjectPtr background,
                               const Parameters* startupParameters)
    : _services(std::move(services)),
      _standAlone(standAlone),
      _gameBackground(std::move(background)),
      loadTimer(_services.loop.scheduler(), LOAD_POLL_MS) {
  if (startupParameters) {
    _startupParameters = *startupParameters;
    if (auto it = startupParameters->find("standalone"); it != startupParameters->end())
      _standAlone = it->second == "true";
  }
  if (_standAlone) {
    config().setValue("username", "tp_0");
    if (!platform::store::LocalStore::getLocal(STANDALONE_STORE).has("passed")) {
      config().setValue("username", "tp_1");
      config().setValue("tutorial", true);
    }
  } else {
    const auto& user = VideoPokerNorvelDataModel::me().userData();
    config().setValue("tutorial", user && user->userState().tutorial());
  }
  settings::VideoPokerSettings::run();
  loadTimer.sigTimer.add(this, &MainVideoPoker::onLoadTick);
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &MainVideoPoker::onAddedToStage);
}

MainVideoPoker::~MainVideoPoker() {
  *_alive = false;
  LangParser::me().removeAllOf(this);
  dispose();
}

// ---- start-up ----------------------------------------------------------------------------------

void MainVideoPoker::onAddedToStage(platform::display::Event& event) {
  if (event.target() != this || _started) return;
  _started = true;
  gameconn = std::make_unique<serverconn::VideoPokerProxy>(_standAlone, _services.loop.scheduler());
  gameconn->setLocalPath(_services.applicationUrl);
  gameconn->sigError.add(this, &MainVideoPoker::onProxyError);
  gameconn->sigLogin.add([this](const std::shared_ptr<model::entities::UserData>&) { _connecting = false; });
  framework::audio::SoundManager::init(SOUND_SLOTS);
  loadTimer.start();
  if (_startupParameters) config().parse(*_startupParameters);
  loadStringTable();
}

void MainVideoPoker::loadStringTable() {
  auto& lang = LangParser::me();
  lang.addEventListener(QuentaEventType::COMPLETED, this, &MainVideoPoker::onLangCompleted);
  lang.addEventListener(QuentaEventType::ERROR, this, &MainVideoPoker::onLangError);
  if (_standAlone) {
    lang.initialize({"es", "en", "pt", "fr", "de"});
    lang.withDict({});
  }
  lang.withLang(config().getValue("lang").text()).init(LangParser::FILE_URL, _services.loader);
}

void MainVideoPoker::onLangCompleted(const QuentaEvent&) {
  _langFailed = false;
  ++loadProgress;
}

// The machine cannot go on without its texts: say so, and retry on `reconnect`.
void MainVideoPoker::onLangError(const QuentaEvent&) {
  _langFailed = true;
  reportLoadFailure("the string table '" + LangParser::me().currentLanguage() + "' could not be loaded");
}

void MainVideoPoker::reportLoadFailure(const std::string& what) {
  framework::tools::output("MainVideoPoker: " + what);
  ErrorText::raise(_sigError, Errors::GENERAL_ERROR);
}

void MainVideoPoker::onLoadTick() {
  if (loadProgress < loadTotal) return;
  loadTimer.stop();
  LangParser::me().removeAllOf(this);
  gamemachine = std::make_unique<controller::VideoPokerMachine>();
  gamemachine->init(*gameconn);
  gamemachine->sigHandFailed.add(this, &MainVideoPoker::onHandFailed);
  gameconn->sigCompleted.add(this, &MainVideoPoker::firstPayTable);
  gameconn->sigStageInfo.add(this, &MainVideoPoker::onStageInfo);
  gameconn->sigRanking.add(this, &MainVideoPoker::onRanking);
  buildScreen();
}

void MainVideoPoker::buildScreen() {
  view::VideoPokerViewContext context{_services.library, _services.loop,  _services.tweener,
                                      _services.loader,  pictureSource(), _services.screens};
  gameview = std::make_shared<view::VideoPokerMainView>(std::move(context), *this, _gameBackground);
  gameview->setName(GAMEVIEW);
  gameconn->sigBusy.addOnce(this, &MainVideoPoker::onBusy);
  gameview->sigAlert.add(this, &MainVideoPoker::onViewAlert);
  gameview->sigReady.add(this, &MainVideoPoker::onViewReady);
  if (auto* shapes = gameview->cardShapes()) {
    shapes->sigError.add(this, &MainVideoPoker::onCardsFailed);
    shapes->sigCompleted.add(this, &MainVideoPoker::onCardsLoaded);
  }
  // Black text as the machine's counter has it, on a light ground of its own: the machine is dark.
  if (config().dev())
    gameview->addChild(std::make_shared<framework::tools::display::FPSCounter>(_services.loop, 0, 0, 0x000000, true,
                                                                               DEV_COUNTER_BACKGROUND));
  addChild(gameview);
  command(M::SHOW_COVER);

  if (config().dev() && config().getValue("session").text().empty() && config().getValue("username").text().empty()) {
    showLoginBox();
    return;
  }
  command(M::DISABLE_DEAL);
  command(M::DISABLE_BET);
  command(M::SHOW_BUSY);
  if (_standAlone) {
    gameconn->sigLogin.addOnce(this, &MainVideoPoker::onStandaloneLogin);
    gameconn->sigJoinedUser.add(this, &MainVideoPoker::onStandaloneLogin);
    gameconn->connect(_services.loader);
    showConnecting();
  } else {
    gameview->sigCardsLoaded.addOnce(this, &MainVideoPoker::readyStep);
  }
}

void MainVideoPoker::showLoginBox() {
  loginBox = std::make_shared<framework::login::MainLogin>(_services.library);
  loginBox->setName("loginBox");
  // Sized against the view's scale and centred on the stage, in the view's space.
  const double scale = gameview->scaleX() != 0 ? 1 / gameview->scaleX() : 1;
  loginBox->setScale(scale);
  if (const auto* on = stage()) {
    const auto centre = gameview->globalToLocal({on->stageWidth() / 2.0, on->stageHeight() / 2.0});
    loginBox->setPosition(centre.x - loginBox->width() / 2, centre.y - loginBox->height() / 2);
  }
  loginBox->addEventListener(framework::login::MainLoginEvent::ON_VALIDATE, this, &MainVideoPoker::onLoginValidate);
  gameview->addChild(loginBox);
}

void MainVideoPoker::onLoginValidate(platform::display::Event&) {
  config().setValue("username", loginBox->username());
  config().setValue("password", loginBox->password());
  gameview->removeChild(loginBox.get());
  loginBox->destroy();
  loginBox.reset();
  // The screen is built again with the names given; the first one goes entirely.
  gameconn->sigBusy.removeAllOf(this);
  gameview->sigAlert.removeAllOf(this);
  gameview->sigReady.removeAllOf(this);
  gameview->dispose();
  removeChild(gameview.get());
  gameview.reset();
  buildScreen();
}

void MainVideoPoker::readyStep() {
  command(M::HIDE_COVER);
  command(M::HIDE_BUSY);
  _sigReady.dispatch();
}

void MainVideoPoker::onCardsFailed() {
  // The view asks again by itself; the player is told once per failure.
  if (_cardsFailed) return;
  _cardsFailed = true;
  reportLoadFailure("a card image could not be loaded");
}

void MainVideoPoker::onCardsLoaded() {
  _cardsFailed = false;
  if (_connecting) showConnecting();  // the cards are in, the session is still on its way
}

// While the session tries to connect, the status line says so.
void MainVideoPoker::showConnecting() {
  _connecting = true;
  data(VideoPokerMainDataTypes::CURRENT_STEP_STR, LangParser::me().getString(CONNECTING_KEY));
}

void MainVideoPoker::onBusy() { command(M::SHOW_BUSY); }

void MainVideoPoker::onRanking(const model::entities::RankingUserList& ranking) {
  for (const auto& entry : ranking.data()) entry->lookupPicture(pictureSource());
  data(VideoPokerMainDataTypes::MACHINE_RANKING, std::make_shared<model::entities::RankingUserList>(ranking));
}

void MainVideoPoker::onViewAlert(const std::string& type, const nlohmann::json& data) {
  _sigAlert.dispatch(type, data);
}

void MainVideoPoker::onProxyError(int code, const std::string& title, const std::string& text) {
  if (_connecting && (code == Errors::CONNECTION_LOST || code == Errors::GENERAL_ERROR)) {
    _connecting = false;  // the attempt has ended: the error says how
    statusText("");
  }
  _sigError.dispatch(code, title, text);
}

void MainVideoPoker::onStandaloneLogin(const std::shared_ptr<model::entities::UserData>& user) {
  if (user) handleUserData(*user);
}

// ---- the container contract ----------------------------------------------------------------------

void MainVideoPoker::handle(const std::string& name) {
  if (gameview) gameview->handle(name);
}

void MainVideoPoker::handleUserData(const model::entities::UserData& user) {
  command(M::HIDE_COVER);
  data(VideoPokerMainDataTypes::USER_CREDITS, user.userState().fichas());
  data(VideoPokerMainDataTypes::USER_INFO, user.userPerfil().nombre());
  data(VideoPokerMainDataTypes::USER_SOUND_CONFIG, user.userConfig().sonido());
  if (gameconn && !_busyFollows) {
    _busyFollows = true;
    gameconn->sigBusy.add([this] { command(M::SHOW_BUSY); });
  }
}

void MainVideoPoker::handleMachineData(int earnedSteps, std::shared_ptr<const pugi::xml_document> challengeConfig) {
  if (gamemachine) {
    gamemachine->setAchievementsUnlocked(earnedSteps);
    gamemachine->setAchievementsConfig(challengeConfig);
  }
  data(VideoPokerMainDataTypes::ACHIEVEMENTS_CONFIG, challengeConfig);
  data(VideoPokerMainDataTypes::ACHIEVEMENTS_COMPLETED, earnedSteps);
}

void MainVideoPoker::getTablaPremios() {
  if (gameconn) gameconn->getTablaPremios();
}

void MainVideoPoker::setExternalSfox(std::shared_ptr<framework::sfs::SmartfoxConnection> session) {
  if (gameconn) gameconn->setExternalSfox(std::move(session));
}

void MainVideoPoker::setGameFinished(bool finished) {
  if (gamemachine) gamemachine->_gameFinished = finished;
}

void MainVideoPoker::dispose() {
  if (_disposed) return;
  _disposed = true;
  loadTimer.stop();
  LangParser::me().removeAllOf(this);
  disarmHand();
  if (gameview) {
    gameview->sigReady.removeAllOf(this);
    gameview->sigAlert.removeAllOf(this);
    gameview->dispose();
  }
  if (gameconn) gameconn->dispose();
}

// ---- further operations ------------------------------------------------------------------------

void MainVideoPoker::onMute(bool mute) {
  framework::audio::SoundManager::stopAllFX();
  framework::audio::SoundManager::setMute(mute);
}

void MainVideoPoker::reconnect() {
  if (_disposed || !gameconn) return;
  if (_langFailed) {
    _langFailed = false;
    LangParser::me().init(LangParser::FILE_URL, _services.loader);
    return;
  }
  if (_cardsFailed && gameview && gameview->cardShapes()) gameview->cardShapes()->retry();
  // Without the connection file there is no session yet: a standalone machine starts over from it.
  if (_standAlone && !gameconn->sfox() && gamemachine) {
    gameconn->connect(_services.loader);
    showConnecting();
    return;
  }
  gameconn->reconnect();
  if (_standAlone && !gameconn->connected()) showConnecting();
}

void MainVideoPoker::newGame() {
  if (!gamemachine || !gameview) return;
  gamemachine->newGame();
  gameview->newGame();
  onAction(VideoPokerActions::DEAL);
}

// ---- actions -----------------------------------------------------------------------------------

void MainVideoPoker::onAction(const std::string& action, bool flag) {
  if (!gameconn || !gameconn->connected() || !gamemachine || !gameview) {
    if (gameconn) gameconn->reconnect();
    playFX("Error");
    // The deal button went off with the press; a dropped deal must not leave it off (but nothing
    // can be dealt before the pay table has given a bet).
    if (gamemachine && gameview && !gamemachine->_gameFinished && gamemachine->hasBet()) {
      const auto& status = gamemachine->currentState();
      if (status == VideoPokerStatus::BET || status == VideoPokerStatus::HOLD || status == VideoPokerStatus::NEW_GAME)
        command(M::ENABLE_DEAL);
    }
    return;
  }
  // "nextTutorialStep", with the action: the tutorial's steps follow the hand, not every action.
  gameview->tutorialAction(action, flag);
  if (!gamemachine->_gameFinished) {
    if (action == VideoPokerActions::GUIDE) {
      command(M::SHOW_COVER);
      command(M::SHOW_GUIDE);
    } else if ((action == VideoPokerActions::BET || action == VideoPokerActions::BETALL) &&
               !gamemachine->hasPendingRequest()) {
      // A deal that waits to be sent again keeps its bet: the server may have taken it already.
      const bool max = action == VideoPokerActions::BETALL;
      const int amount = max ? gamemachine->placeBetMax() : gamemachine->placeBet();
      gameview->setCurrentBet(amount, gamemachine->currentLadder() + 1);
      if (!_standAlone) _sigBet.dispatch(amount);
      playFX(max ? "BetMaxSound" : "BetSound");
      if (gamemachine->currentState() == VideoPokerStatus::NEW_GAME) {
        // Deal stays on while the table clears: a press then is kept by the view and dealt after it.
        gameview->newGame();
        gamemachine->newGame();
        playFX("click");
      }
    } else if (action == VideoPokerActions::DEAL) {
      deal();
    } else if (action == VideoPokerActions::CARDS_READY) {
      if (gamemachine->currentState() == VideoPokerStatus::DEALING)
        gamemachine->startGame();
      else
        command(M::ENABLE_DEAL);
    } else if (action == VideoPokerActions::HOLD) {
      gamemachine->setDiscarded(gameview->discardArray());
      playFX(flag ? "Hold" : "Unhold");
    } else if (action == VideoPokerActions::RESTART) {
      gameview->newGame();
    }
  } else {
    showResultNow();
  }
  statusText(gamemachine->currentState());
  const bool isBet = action == VideoPokerActions::BET;
  track(action, isBet ? std::to_string(gamemachine->currentLadder()) : (flag ? "true" : "false"));
}

void MainVideoPoker::deal() {
  auto& machine = *gamemachine;
  if (machine.currentState() == VideoPokerStatus::BET || machine.currentState() == VideoPokerStatus::NEW_GAME) {
    machine.sigStartGame.addOnce(this, &MainVideoPoker::firstHandStep);
    if (machine.startGame()) {
      command(M::DISABLE_DEAL);
      command(M::DISABLE_BET);
    } else if (machine.hasBet()) {
      command(M::ENABLE_DEAL);
    }
    command(M::HIDE_PRIZE);
  }
  if (machine.currentState() == VideoPokerStatus::GAME) {
    machine.sigEndGame.addOnce(this, &MainVideoPoker::drawStep);
    machine.startGame();
    command(M::SHOW_BUSY);
    command(M::DISABLE_DEAL);
  }
  if (machine.currentState() == VideoPokerStatus::HOLD) {
    // A draw sent again finds its discards already off the table and its held cards locked.
    if (!machine.hasPendingRequest()) gameview->discard();
    machine.sigEndGame.addOnce(this, &MainVideoPoker::drawStep);
    machine.startGame();
    command(M::SHOW_BUSY);
    command(M::DISABLE_DEAL);
  }
  if (machine.currentState() == VideoPokerStatus::NEW_GAME) {
    gameview->newGame();
    machine.setCurrentState(VideoPokerStatus::BET);
    playFX("Cards");
  }
}

// An action while a finished hand waits for its draw animation shows its result at once. The prize
// shown is this hand's: its record goes to the view first, so no earlier prize can show instead.
void MainVideoPoker::showResultNow() {
  auto& machine = *gamemachine;
  machine.sigEndGame.addOnce(this, &MainVideoPoker::drawStep);
  machine.finishGame();
  machine.restart();
  if (machine.winPrize()) {
    playFX("Finish");
    playFX("IncrementSound");
    data(VideoPokerMainDataTypes::PRIZE_INFO, machine.prizeObject());
    command(M::SHOW_PRIZE);
  } else {
    playFX("NoPremioJoJo");
    command(M::ENABLE_DEAL);
    command(M::ENABLE_BET);
  }
}

// ---- the hand chain ----------------------------------------------------------------------------

void MainVideoPoker::firstPayTable() {
  if (!gamemachine || !gameview) return;
  command(M::INIT_TABLE);
  command(M::ENABLE_DEAL);
  command(M::ENABLE_BET);
  gamemachine->updateValues();
  if (doOnce) {
    doOnce = false;
    auto alive = _alive;
    onAction(VideoPokerActions::BET);
    if (!*alive) return;
  }
  if (config().getValue("tutorial").toBool()) command(M::SHOW_TUTORIAL);
  if (const auto& machineSettings = settings::VideoPokerSettings::me().machineSettings();
      machineSettings && machineSettings->hasAchievements)
    _sigAlert.dispatch(VideoPokerAlertTypes::SHOW_ACHIEVEMENT, nullptr);
  command(M::HIDE_BUSY);
}

void MainVideoPoker::firstHandStep() {
  const auto& hand = gamemachine->firstHand();
  auto alive = _alive;
  _sigUserState.dispatch(hand.userState());
  if (!*alive || !gameview) return;
  armReady(CARDS_READY, &MainVideoPoker::holdStep);
  command(M::HIDE_BUSY);
  command(M::DISABLE_BET);
  data(VideoPokerMainDataTypes::USER_CREDITS, hand.userState().fichas());
  if (!hand.reto().is_null()) {
    data(VideoPokerMainDataTypes::ACHIEVEMENTS_PROGRESS, hand.reto());
    VideoPokerNorvelDataModel::me().setCurrentAchievementData(hand.reto());
    unlockedStageRule(hand.newUnlockedStage());
    if (!*alive) return;
  }
  gameview->startGame(hand.cards());
}

void MainVideoPoker::holdStep() {
  gamemachine->startGame();
  statusText(VideoPokerStatus::HOLD);
}

void MainVideoPoker::drawStep() {
  const auto& hand = *gamemachine->secondHand();
  if (!hand.reto().is_null()) {
    data(VideoPokerMainDataTypes::ACHIEVEMENTS_PROGRESS, hand.reto());
    VideoPokerNorvelDataModel::me().setCurrentAchievementData(hand.reto());
  }
  command(M::HIDE_BUSY);
  armReady(CARDS_READY, &MainVideoPoker::resultStep);
  gameview->endGame(hand.cards());
}

void MainVideoPoker::resultStep() {
  auto& machine = *gamemachine;
  if (!machine.secondHand()) return;
  const auto hand = *machine.secondHand();
  auto alive = _alive;
  _sigUserState.dispatch(hand.userState());
  if (!*alive) return;
  if (hand.minijuego()) data(VideoPokerMainDataTypes::MINIJUEGO_PROGRESS, hand.minijuego()->porcentajeObjetivo());
  statusText(machine.currentState());
  if (!hand.reto().is_null()) takeChallenge(hand);
  if (!*alive) return;
  machine.finishGame();
  machine.restart();
  if (!machine.winPrize()) {
    command(M::ENABLE_BET);
    command(M::ENABLE_DEAL);
    statusText(VideoPokerStatus::NEW_GAME);
    playFX("NoPremioJoJo");
    return;
  }
  const auto offer = hand.minijuego() ? hand.minijuego()->miniJuegoData() : std::nullopt;
  if (offer) {
    command(M::DISABLE_BET);
    command(M::DISABLE_DEAL);
    _sigAlert.dispatch(VideoPokerAlertTypes::DOUBLE_GAME, nlohmann::json::object());
    if (!*alive) return;
    data(VideoPokerMainDataTypes::PRIZE_INFO, machine.prizeObject());
    data(VideoPokerMainDataTypes::MINIGAME_INFO, *offer);
    statusText(VideoPokerStatus::MINI_GAME);
    armReady(HIDE_MINIGAME_READY, &MainVideoPoker::miniGameEndStep);
    if (isWebOrIpad()) command(M::SHOW_COVER);
    command(M::SHOW_MINIGAME);
  } else {
    command(M::ENABLE_BET);
    command(M::ENABLE_DEAL);
    _sigUserState.dispatch(hand.userState());
    if (!*alive) return;
    const auto prize = machine.prizeObject();
    data(VideoPokerMainDataTypes::PRIZE_INFO, prize);
    command(M::SHOW_PRIZE);
    playFX("IncrementSound");
    _events.dispatchEvent(QuentaEvent(QuentaEventType::MESSAGE, prize.wonCredits));
    if (!*alive) return;
  }
  playFX("Finish");
}

void MainVideoPoker::miniGameEndStep() {
  gamemachine->sigEndMiniGame.addOnce(this, &MainVideoPoker::settlementStep);
  gamemachine->endMiniGame(stepsPlayed());
}

void MainVideoPoker::settlementStep() { showSettlement(true); }

void MainVideoPoker::settledAgainStep() { showSettlement(false); }

void MainVideoPoker::showSettlement(bool hideGame) {
  auto& machine = *gamemachine;
  command(M::HIDE_BUSY);
  statusText(machine.currentState());
  auto alive = _alive;
  _sigUserState.dispatch(machine.miniGameResult().userState());
  if (!*alive) return;
  data(VideoPokerMainDataTypes::MINIJUEGO_PROGRESS, 0);
  if (hideGame) {
    if (isWebOrIpad()) command(M::HIDE_COVER);
    command(M::HIDE_MINIGAME);
  }
  const auto settled = machine.miniGameResult();
  if (!settled.reto().is_null()) takeChallenge(settled);
  if (!*alive) return;
  const auto prize = machine.prizeObject();
  data(VideoPokerMainDataTypes::PRIZE_INFO, prize);
  command(M::SHOW_PRIZE);
  if (prize.wonCredits > 0) {
    playFX("IncrementSound");
  } else {
    statusText(VideoPokerStatus::NEW_GAME);
    playFX("NoPremioJoJo");
  }
  command(M::ENABLE_BET);
  command(M::ENABLE_DEAL);
}

// A hand request that failed leaves the hand where the player can act again: the chain stops waiting
// for its answer, the busy indicator goes and play is switched on for the state the hand is in. A deal
// or draw that failed is sent again as it was by the next press of deal, or by itself once the server
// is back when the connection was lost.
void MainVideoPoker::onHandFailed() {
  disarmHand();
  command(M::HIDE_BUSY);
  const auto& status = gamemachine->currentState();
  if (status == VideoPokerStatus::BET || status == VideoPokerStatus::NEW_GAME) {
    if (status == VideoPokerStatus::NEW_GAME) {
      if (isWebOrIpad() && gameconn->lastFailure().command == serverconn::VideoPokerProxy::SET_MINI_JUEGO_RESULT)
        command(M::HIDE_COVER);  // the mini-game's cover would lie over the buttons switched on below
      command(M::HIDE_MINIGAME);
    }
    if (!gamemachine->hasPendingRequest()) command(M::ENABLE_BET);
    command(M::ENABLE_DEAL);
  } else if (status == VideoPokerStatus::HOLD) {
    command(M::ENABLE_DEAL);
  }
  statusText(status);
}

// The stage's room answers again (after a reconnect): a deal, draw or settlement whose answer was lost goes again.
void MainVideoPoker::onStageInfo() {
  if (!gamemachine || !gameview) return;
  if (gamemachine->settlementAnswerLost()) return settleAgain();
  if (!gamemachine->pendingAnswerLost() || gamemachine->_gameFinished) return;
  const auto& status = gamemachine->currentState();
  if (status != VideoPokerStatus::BET && status != VideoPokerStatus::HOLD) return;
  framework::tools::output("MainVideoPoker: the server is back; the " +
                           std::string(status == VideoPokerStatus::BET ? "deal" : "draw") + " goes again");
  deal();
  statusText(gamemachine->currentState());
}

// While its hand still stands on the table, the settlement goes again once, with the same count: the
// server answers a repeat as it settled it, so the balance shown becomes the stored one and nothing is
// paid twice. Play waits for it as for any hand request; a failure switches play on again.
void MainVideoPoker::settleAgain() {
  if (gamemachine->currentState() != VideoPokerStatus::NEW_GAME) return;
  framework::tools::output("MainVideoPoker: the server is back; the double-or-nothing settlement goes again");
  command(M::DISABLE_BET);
  command(M::DISABLE_DEAL);
  command(M::SHOW_BUSY);
  gamemachine->sigEndMiniGame.addOnce(this, &MainVideoPoker::settledAgainStep);
  gamemachine->settleAgain();
}

// After the result and the settlement: the bar's progress, then the unlocked stage, then the model.
void MainVideoPoker::takeChallenge(const model::serverdata::FirstHandResult& result) {
  data(VideoPokerMainDataTypes::ACHIEVEMENTS_PROGRESS, result.reto());
  auto alive = _alive;
  unlockedStageRule(result.newUnlockedStage());
  if (*alive) VideoPokerNorvelDataModel::me().setCurrentAchievementData(result.reto());
}

void MainVideoPoker::unlockedStageRule(const nlohmann::json& newUnlockedStage) {
  if (newUnlockedStage.is_null()) return;
  const bool stage = newUnlockedStage.is_object() && newUnlockedStage.contains("stage");
  _sigAlert.dispatch(stage ? VideoPokerAlertTypes::UNLOCKED_MACHINE : VideoPokerAlertTypes::GAME_END, nullptr);
}

// The view's ready signal means three things; each step waits for the one it is for, so a stray
// prize-marking tick never moves the hand on.
void MainVideoPoker::armReady(const char* value, void (MainVideoPoker::*step)()) {
  _readyValue = value;
  _readyStep = step;
}

void MainVideoPoker::disarmReady() {
  _readyValue.clear();
  _readyStep = nullptr;
}

void MainVideoPoker::disarmHand() {
  disarmReady();
  if (!gamemachine) return;
  gamemachine->sigStartGame.removeAllOf(this);
  gamemachine->sigEndGame.removeAllOf(this);
  gamemachine->sigEndMiniGame.removeAllOf(this);
}

void MainVideoPoker::onViewReady(const std::string& value) {
  if (!_readyStep || value != _readyValue) return;
  const auto step = _readyStep;
  disarmReady();
  (this->*step)();
}

// ---- helpers -----------------------------------------------------------------------------------

void MainVideoPoker::command(const char* name) {
  if (gameview) gameview->handle(name);
}

void MainVideoPoker::data(const char* type, std::any value) {
  if (gameview) gameview->handleData(type, value);
}

void MainVideoPoker::statusText(const std::string& status) { data(VideoPokerMainDataTypes::CURRENT_STEP_STR, status); }

void MainVideoPoker::playFX(const char* shortName) {
  if (const char* asset = soundAsset(shortName)) framework::audio::SoundManager::playFX(asset, false, false);
}

// There is no hosting page on the desktop, so the page's "gaTrackEvent" has no one to go to.
void MainVideoPoker::track(const std::string& action, const std::string& label) {
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackEvent({config().getValue("username").text(), action, label});
}

bool MainVideoPoker::isWebOrIpad() const {
  const std::string platform = config().getValue("platform").text();
  return platform == "web" || platform == "ipad";
}

// The mini-game counts the steps played; a machine shown without its screen stands on the prize won.
int MainVideoPoker::stepsPlayed() const {
  if (!gameview) return 0;
  const auto game = std::dynamic_pointer_cast<minijuego::VideoPokerMiniGame>(gameview->minijuego);
  return game ? game->stepsPlayed() : 0;
}

}  // namespace games::videopoker
