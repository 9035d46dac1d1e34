/*
 * Drives a double-or-nothing card game on a drawn clip, from the prize count to the end of the
 * game. Reaching the stage starts the count; its completion draws the reference card, a button
 * press opens the pick, and a card click reveals a card and asks the game for the result. A won
 * step counts again and so closes the loop, while a loss, a stand or a one-step win ends it. The
 * phase field gates each entry point, and it is set before listeners are told, then checked again
 * where they may have changed it.
 */
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"

#include <algorithm>
#include <cmath>

#include "framework/audio/SoundManager.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/minigame/MiniGamePrize.hpp"
#include "games/videopoker/minigame/MiniGameTypes.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/CarrouselAnimEnd.hpp"
#include "games/videopoker/minijuego/view/CarrouselAnimStart.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/tween/Ease.hpp"

namespace games::videopoker::minijuego::view {

using framework::components::IncrementalDisplay;
using minigame::MiniGameMachine;
using minigame::MiniGamePrize;
using minigame::MiniGameTypes;
using model::constants::VideoPokerStatus;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Event;
using platform::display::MouseEvent;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;
using platform::tween::DisplayProps;

namespace {

// The build and active frames are positions in the hit zone clips, and each button has its own.
// The looks below are frames of the button clips themselves.
constexpr int MAYOR_BUILD_FRAME = 1;
constexpr int MENOR_BUILD_FRAME = 15;
constexpr int MAYOR_ACTIVE_FRAME = 11;
constexpr int MENOR_ACTIVE_FRAME = 1;
constexpr int ACTIVE_LOOK = 1;
constexpr int INACTIVE_LOOK = 2;

void playFX(const char* asset) { framework::audio::SoundManager::playFX(asset, false, false); }

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

// The buttons answer through their own clips; their pictures and labels take no pointer of their own.
void makeButton(MovieClip& button) {
  // The button's frames are its looks, so it must stand on one instead of playing through them.
  button.stop();
  button.setButtonMode(true);
  button.setUseHandCursor(true);
  button.setMouseChildren(false);
}

}  // namespace

MiniGameViewController::MiniGameViewController(VideoPokerMiniGame& game, const model::serverdata::MiniJuegoData& offer,
                                               MiniGameContext context)
    : _game(game),
      _context(context),
      _tipo(MiniGameTypes::isKnown(offer.tipo()) ? offer.tipo() : MiniGameTypes::MONTON),
      _pi(std::max(offer.pi(), 0)),
      _machine(context.random),
      _highlightTimer(context.loop.scheduler(), HIGHLIGHT_MS, 0) {
  // The layout number also names the frame and selects the branches below, so an unknown one is
  // replaced before anything uses it. A negative start prize likewise becomes 0.
  if (!MiniGameTypes::isKnown(offer.tipo()))
    framework::tools::output("MiniGameViewController: layout " + std::to_string(offer.tipo()) +
                             " unknown, the pile is shown");
  _clip = _context.library.create<MovieClip>(SYMBOL);
  // The frame comes before the binding, because the layouts differ in the children they hold.
  _clip->gotoAndStop("type" + std::to_string(_tipo));
  bindChildren();
  // The overlay is laid over the face-down cards and must let their clicks through.
  _cardOverlay->setMouseEnabled(false);
  _cardOverlay->setMouseChildren(false);
  _unseenNext = std::make_shared<TextField>();
  _won = std::make_unique<IncrementalDisplay>(_context.loop, _displayAcumulado);
  // The end of this count is what draws the reference card, so the display needs a field to count
  // in even when the layout shows none.
  _next = std::make_unique<IncrementalDisplay>(_context.loop, _displaySiguiente ? _displaySiguiente : _unseenNext);
  _next->sigCompleted.add(this, &MiniGameViewController::onNextCounted);

  for (auto* button : {_btnClose.get(), _btnMayor.get(), _btnMenor.get()}) makeButton(*button);
  setTexts();
  _hitMayor->gotoAndPlay(MAYOR_BUILD_FRAME);
  _hitMenor->gotoAndPlay(MENOR_BUILD_FRAME);
  // Higher and lower have nothing to be judged against before the first reference card.
  _btnMayor->gotoAndStop(INACTIVE_LOOK);
  _btnMenor->gotoAndStop(INACTIVE_LOOK);
  hideFaceDownCards();
  buildBackground();

  _btnMayor->addEventListener(MouseEvent::CLICK, [this](Event&) { onButton(Choice::Higher); });
  _btnMenor->addEventListener(MouseEvent::CLICK, [this](Event&) { onButton(Choice::Lower); });
  _btnClose->addEventListener(MouseEvent::CLICK, [this](Event&) { onButton(Choice::Stand); });
  // The listener is stored on the card itself; a strong pointer in it would make the card own
  // itself and never be freed.
  for (const auto& card : _faceDown)
    card->addEventListener(MouseEvent::CLICK, [this, weak = std::weak_ptr<Sprite>(card)](Event&) {
      if (auto c = weak.lock()) onCardClick(c);
    });
  _highlightTimer.sigTimer.add(this, &MiniGameViewController::onHighlightTick);
  // Counting waits for the stage, so the panel can be built well before it is shown.
  _clip->addEventListener(Event::ADDED_TO_STAGE, this, &MiniGameViewController::onAddedToStage);
}

MiniGameViewController::~MiniGameViewController() {
  *_alive = false;
  // A pending end task would otherwise fire for a game whose panel is gone; 0 stands for no task.
  if (_endTask) _context.loop.clearTimeout(_endTask);
  dispose();
}

// The layout's own children are declared optional, as the other layouts leave them out; the layout shown
// must have them.
template <typename T>
std::shared_ptr<T> MiniGameViewController::layoutChild(const platform::assets::ScreenBinding& bind,
                                                       std::string_view name) const {
  // The lookup accepts a missing child, so the check here turns it into an error that names the
  // frame, instead of a null pointer used later.
  auto found = bind.findChild<T>(name);
  if (!found)
    throw platform::assets::AssetError({}, SYMBOL, std::string(name), "a child",
                                       "missing on frame \"type" + std::to_string(_tipo) + "\"");
  return found;
}

// Must run after the layout's frame is selected. The required children come first, then those that
// depend on the layout.
void MiniGameViewController::bindChildren() {
  const platform::assets::ScreenBinding bind(SCREEN, *_clip);
  _btnMayor = bind.child<MovieClip>(BTN_MAYOR);
  _btnMenor = bind.child<MovieClip>(BTN_MENOR);
  _btnClose = bind.child<MovieClip>(BTN_CLOSE);
  _hitMayor = bind.child<MovieClip>("btnMayor/hitZone");
  _hitMenor = bind.child<MovieClip>("btnMenor/hitZone");
  _labelMayor = bind.child<TextField>("btnMayor/label");
  _labelMenor = bind.child<TextField>("btnMenor/label");
  _labelClose = bind.child<TextField>("btnClose/label");
  _lblAcumulado = bind.child<TextField>(LBL_ACUMULADO);
  _displayAcumulado = bind.child<TextField>(DISPLAY_ACUMULADO);
  _displaySiguiente = bind.findChild<TextField>(DISPLAY_SIGUIENTE);
  _randomCardHolder = bind.child<DisplayObjectContainer>(RANDOM_CARD_HOLDER);
  _showedCard = bind.child<DisplayObjectContainer>(SHOWED_CARD);
  _cardOverlay = bind.child<MovieClip>(CARD_OVERLAY);
  if (_tipo == MiniGameTypes::MONTON) {
    _pile = layoutChild<Sprite>(bind, BTN_CARD);
    // The pile is also listed as a face-down card, so the loops that show, enable and listen to
    // cards serve every layout.
    _faceDown.push_back(_pile);
    for (const char* name : {"idle0", "idle1"})
      if (auto idle = bind.findChild<DisplayObject>(name)) _idles.push_back(idle);
  } else {
    for (const char* name : {"btnCard1", "btnCard2", "btnCard3", "btnCard4"})
      _faceDown.push_back(layoutChild<Sprite>(bind, name));
    // The fifth card may be absent; code that walks the row goes by the size of the list, not by a
    // fixed count.
    if (auto fifth = bind.findChild<Sprite>("btnCard5")) _faceDown.push_back(fifth);
  }
  if (_tipo == MiniGameTypes::LISTA_SCROLL) {
    _anchorFrom = layoutChild<DisplayObject>(bind, ANCHOR_FROM);
    _anchorTo = layoutChild<DisplayObject>(bind, ANCHOR_TO);
  }
}

void MiniGameViewController::setTexts() {
  _labelMayor->setText(text("MJ_MAYOR"));
  _labelMenor->setText(text("MJ_MENOR"));
  _labelClose->setText(text("MJ_PLANTARSE"));
  _lblAcumulado->setText(text("MJ_ACUMULADO"));
}

void MiniGameViewController::hideFaceDownCards() {
  _cardOverlay->stop();
  _cardOverlay->setVisible(false);
  for (const auto& card : _faceDown) card->setVisible(false);
  // Hidden cards are disabled as well, and stay so until higher or lower is pressed.
  setCardsActive(false);
}

// The strip repeats the background's left-most column across the whole width behind the panel.
void MiniGameViewController::buildBackground() {
  if (!_context.library.has(BACKGROUND)) return;
  try {
    auto source = _context.library.create(BACKGROUND);
    const auto height = static_cast<int>(std::ceil(source->height()));
    if (height <= 0) return;
    auto column = std::make_shared<platform::display::BitmapData>(1, height, true, 0);
    column->draw(*source);
    const auto& model = videopokercontainer::model::VideoPokerNorvelDataModel::me();
    const auto design = model.originalSize();
    const auto canvas = model.canvasSize().value_or(design);
    double x = 0;
    if (canvas.width > 0 && canvas.height > 0) {
      // The larger ratio is the design units per canvas unit at which the whole design fits. For a
      // design of 800 by 600 on a canvas of 1600 by 600 it is max(1, 0.5) = 1, and x is 400 - 800
      // = -400, the canvas's left edge in design units. Without a canvas size the design stands in
      // and x is 0.
      const double fit = std::max(std::abs(design.height / canvas.height), std::abs(design.width / canvas.width));
      x = design.width / 2 - canvas.width / 2 * fit;
    }
    _background = std::make_shared<Sprite>();
    _background->graphics().beginBitmapFill(column);
    _background->graphics().drawRect(0, 0, STRIP_WIDTH, height);
    _background->graphics().endFill();
    _backgroundX = x;
    _background->setPosition(x, STRIP_Y);
    _background->setMouseEnabled(false);
  } catch (const std::exception& error) {
    framework::tools::output(std::string("MiniGameViewController: no background strip: ") + error.what());
    // A failure halfway leaves no strip at all; the panel works without one.
    _background.reset();
  }
}

void MiniGameViewController::onAddedToStage(Event&) {
  // Adding the clip to the stage again must not restart the count in the middle of a game.
  if (_onStage) return;
  _onStage = true;
  // A horizontal scale of 0 keeps the holder unseen until the flip opens it to 1.
  _randomCardHolder->setScaleX(0);
  _showedCard->setVisible(false);
  countPrizes();
}

// --- Prizes and the reference card. ------------------------------------------------------------------

void MiniGameViewController::countPrizes() {
  // Runs once at the start and again after each won step that goes on, so both prizes follow the
  // game's own step count.
  const int steps = _game.stepsPlayed();
  const int next = MiniGamePrize::next(_pi, steps);
  _won->updateTo(MiniGamePrize::won(_pi, steps));
  // A display already showing its value has nothing to count and would never finish, so the
  // reference card is drawn at once (a start prize of 0, or a prize at its ceiling).
  if (_next->value() == next) {
    onNextCounted();
  } else {
    _next->updateTo(next);
  }
}

void MiniGameViewController::onNextCounted() {
  // The first count ends in Counting and later ones in Revealed. A count that finishes in another
  // phase, such as after a stand, must not draw a card.
  if (_phase != Phase::Counting && _phase != Phase::Revealed) return;
  drawReference();
}

void MiniGameViewController::drawReference() {
  // The last step draws its reference from the narrower range 4 to 11, the others from 2 to 13.
  // The id is kept because a value below 0 means that no reference has been drawn yet.
  _referenceId = _machine.getRandomCard(_game.lastStep() ? std::pair{4, 11} : std::pair{2, 13});
  _randomCardHolder->setScaleX(0);
  showCardIn(*_randomCardHolder, _referenceId);
  _randomCardHolder->setVisible(true);
  _context.tweener.to(_randomCardHolder, FLIP_SECONDS, DisplayProps{.scaleX = 1.0});
  playFX(FLIP_SOUND);
  // Set before the dispatch, so that listeners see the new phase and a change they make is noticed
  // just after.
  _phase = Phase::Choosing;
  _game.sigDisplay.dispatch(VideoPokerStatus::MINI_GAME);
  if (_phase != Phase::Choosing) return;  // a listener ended the game
  showFaceDownCards();
  setButtonsActive(true);
  dealFaceDownCards();
}

void MiniGameViewController::showFaceDownCards() {
  // The card revealed in the step before goes away as the face-down cards return.
  _showedCard->setVisible(false);
  for (const auto& card : _faceDown) {
    card->setVisible(true);
    card->setButtonMode(true);
    card->setUseHandCursor(true);
  }
  for (const auto& idle : _idles) idle->setVisible(true);
}

void MiniGameViewController::dealFaceDownCards() {
  // The pile does not flip in; only the overlay is laid on it.
  if (_tipo == MiniGameTypes::MONTON) {
    _cardOverlay->setPosition(_pile->x(), _pile->y());
    _cardOverlay->setVisible(true);
    return;
  }
  for (const auto& card : _faceDown) {
    // Carousel cards flip in at the waiting position and stay there until a press starts the run.
    if (_tipo == MiniGameTypes::LISTA_SCROLL) card->setX(CAROUSEL_WAIT_X);
    card->setScaleX(0);
    _context.tweener.to(card, FLIP_SECONDS, DisplayProps{.scaleX = 1.0});
  }
}

void MiniGameViewController::setButtonsActive(bool active) {
  for (auto* button : {_btnMayor.get(), _btnMenor.get(), _btnClose.get()}) button->setMouseEnabled(active);
  // Disabling takes only the mouse away. The looks are left to the caller, which shows the pressed
  // button active and the others inactive.
  if (!active) return;
  _btnMenor->gotoAndStop(ACTIVE_LOOK);
  _hitMenor->gotoAndPlay(MENOR_ACTIVE_FRAME);
  _btnMayor->gotoAndStop(ACTIVE_LOOK);
  _hitMayor->gotoAndPlay(MAYOR_ACTIVE_FRAME);
  _btnClose->gotoAndStop(ACTIVE_LOOK);
}

void MiniGameViewController::setCardsActive(bool active) {
  for (const auto& card : _faceDown) {
    card->setMouseEnabled(active);
    card->setMouseChildren(false);
    // Full opacity is restored on enabling only; disabling leaves the opacity as it is.
    if (active) card->setAlpha(1);
  }
}

// --- Presses and picks. --------------------------------------------------------------------------------

void MiniGameViewController::onButton(Choice choice) {
  // Stand ends the game from the first count on; higher and lower only once a reference is shown.
  const bool standable = _phase == Phase::Choosing || (_phase == Phase::Counting && _referenceId < 0);
  // Stand is tested against its wider condition, the other two against Choosing alone. During the
  // first count, for example, stand passes while higher returns here.
  if (choice == Choice::Stand ? !standable : _phase != Phase::Choosing) return;
  _hitMayor->gotoAndStop(1);
  _hitMenor->gotoAndStop(1);
  // Both this and the phase change below keep a second press from being taken.
  setButtonsActive(false);
  if (choice == Choice::Stand) {
    // The phase is ended before the game is called, so a count still running cannot draw another
    // card. complete() comes last, and the panel's members are not used after it.
    _phase = Phase::Ended;
    dispose();
    _game.onInteraction();
    _game.complete();
    return;
  }
  // The sign is kept for the pick, where 1 reads as higher and -1 as lower.
  _option = choice == Choice::Higher ? 1 : -1;
  auto& pressed = choice == Choice::Higher ? *_btnMayor : *_btnMenor;
  auto& other = choice == Choice::Higher ? *_btnMenor : *_btnMayor;
  pressed.gotoAndStop(ACTIVE_LOOK);
  other.gotoAndStop(INACTIVE_LOOK);
  _btnClose->gotoAndStop(INACTIVE_LOOK);
  _phase = Phase::Picking;
  setCardsActive(true);
  showFaceDownCards();
  _game.sigDisplay.dispatch(VideoPokerStatus::MINI_GAME_PICK_CARD);
  // A listener may have ended the game during the dispatch; no highlight or carousel may start
  // then.
  if (_phase != Phase::Picking) return;
  if (_tipo == MiniGameTypes::MONTON) {
    _cardOverlay->setPosition(_pile->x(), _pile->y());
    _cardOverlay->setVisible(true);
  } else if (_tipo == MiniGameTypes::LISTA) {
    // The index counts from 1, and the first card is lit at the first tick, 2000 ms after the
    // start.
    _highlightIndex = 1;
    _highlightTimer.reset();
    _highlightTimer.start();
  } else {
    // Held by a shared_ptr because the carousel restarts itself through a weak pointer to itself.
    _carousel = std::make_shared<CarrouselAnimStart>(*this, carouselCards());
    _carousel->execute();
  }
  _game.onInteraction();
}

std::vector<std::shared_ptr<Sprite>> MiniGameViewController::carouselCards() const {
  // Reversed, so the highest numbered card sets off first and btnCard1 last.
  return {_faceDown.rbegin(), _faceDown.rend()};
}

void MiniGameViewController::onCardClick(const std::shared_ptr<Sprite>& card) {
  if (_phase != Phase::Picking) return;
  // The carousel stops before the position is read, so the revealed card lies exactly where the
  // clicked one came to rest. The pile layout keeps the holder's own place.
  if (_tipo == MiniGameTypes::LISTA_SCROLL) stopCarousel();
  if (_tipo != MiniGameTypes::MONTON) _showedCard->setPosition(card->x(), card->y());
  // The result depends on the game's step and not on which card is clicked: the revealed card is
  // drawn to match it. With higher chosen, the last step draws from getLowerCard and any other
  // step from getUpperCard. This is read before judge() moves the game on with nextStep().
  const bool losing = _game.lastStep();
  if (losing)
    _revealedId = _option == 1 ? _machine.getLowerCard(true) : _machine.getUpperCard(true);
  else
    _revealedId = _option == 1 ? _machine.getUpperCard() : _machine.getLowerCard();
  showCardIn(*_showedCard, _revealedId);
  _showedCard->setVisible(true);
  setCardsActive(false);
  stopHighlight();
  card->setAlpha(1);
  // Must precede judge(), since a won step counts on only while the phase is Revealed.
  _phase = Phase::Revealed;
  judge();
}

void MiniGameViewController::judge() {
  // The game decides whether the step was won; the two card ids are not compared here.
  if (_game.nextStep()) {
    onStepWon();
  } else {
    onStepLost();
  }
}

void MiniGameViewController::onStepWon() {
  // A one-step game ends after its first win, 1000 ms later, with no new count and no win sound.
  if (_game.clase() == VideoPokerMiniGame::ONE_STEP) {
    _game.sigDisplay.dispatch(VideoPokerStatus::MINI_GAME_YOU_WIN);
    endAfter(CLASS_TWO_END_MS, false);
    return;
  }
  _game.sigDisplay.dispatch(VideoPokerStatus::MINI_GAME_YOU_WIN);
  playFX(WIN_SOUND);
  // A listener may have ended the game during the dispatch, and then nothing more is counted.
  if (_phase == Phase::Revealed) countPrizes();
}

// A lost game is reported as lost only: its end sends no winner's event.
void MiniGameViewController::onStepLost() {
  _game.sigDisplay.dispatch(VideoPokerStatus::MINI_GAME_YOU_LOSE);
  _game.track(VideoPokerMiniGame::LABEL_LOSE);
  endAfter(LOST_END_MS, true);
}

void MiniGameViewController::endAfter(int ms, bool lost) {
  // Ended is set at once, so clicks are refused during the delay that leaves the result on view.
  _phase = Phase::Ended;
  // The weak pointer expires with the panel, which lets the task find out whether its captured
  // this still exists.
  std::weak_ptr<bool> alive = _alive;
  _endTask = _context.loop.setTimeout(
      [this, alive, lost] {
        if (alive.expired()) return;
        _endTask = 0;
        _game.complete();
        // complete() may destroy the panel, so it is looked for again before being disposed of.
        if (lost && !alive.expired()) dispose();
      },
      ms);
}

// --- Highlight and carousel. ---------------------------------------------------------------------------

void MiniGameViewController::onHighlightTick() {
  // The index counts from 1 and the list from 0, hence the subtraction.
  const auto& card = _faceDown[static_cast<std::size_t>(_highlightIndex - 1)];
  _cardOverlay->setVisible(true);
  _cardOverlay->gotoAndPlay(1);
  _cardOverlay->setPosition(card->x(), card->y());
  // Wraps after the last card: in a row of four the order is 1, 2, 3, 4, 1.
  _highlightIndex = _highlightIndex >= static_cast<int>(_faceDown.size()) ? 1 : _highlightIndex + 1;
}

void MiniGameViewController::stopHighlight() {
  _cardOverlay->stop();
  _cardOverlay->setVisible(false);
  _highlightTimer.stop();
}

void MiniGameViewController::stopCarousel() {
  // Without a carousel there is nothing to stop, so this can be called on any layout and more than
  // once.
  if (!_carousel) return;
  // Dropping the owner first means that a last completion can no longer start another lap; the
  // tweens still running are then killed.
  _carousel.reset();
  CarrouselAnimEnd(_context.tweener, _clip, carouselCards()).execute();
}

// The anchors are bound on the carousel layout only; the others get the waiting position and 0.
double MiniGameViewController::anchorFromX() const { return _anchorFrom ? _anchorFrom->x() : CAROUSEL_WAIT_X; }
double MiniGameViewController::anchorToX() const { return _anchorTo ? _anchorTo->x() : 0; }

// --- Pictures and disposal. ----------------------------------------------------------------------------

// The holder keeps one picture: the new card replaces the one before, so nothing piles up step by step.
void MiniGameViewController::showCardIn(DisplayObjectContainer& holder, int id) const {
  // Emptied before the lookup, so a missing picture leaves an empty holder and not the previous
  // card.
  holder.removeChildren();
  // The lock keeps the images' owner alive while they are read, as the raw pointer alone could
  // outlast it.
  const auto owner = _cardsOwner.lock();
  auto image = _cards && owner ? _cards->getCard(MiniGameMachine::codeOf(id)) : nullptr;
  if (!image) {
    framework::tools::output("MiniGameViewController: no picture of card " + std::to_string(id));
    return;
  }
  auto picture = std::make_shared<platform::display::Bitmap>(image, true);
  picture->setScaleX(CARD_SCALE_X);
  picture->setScaleY(CARD_SCALE_Y);
  // Shifting by half the width centres the picture on the holder's origin, so the flip opens
  // evenly to both sides. A picture 100 wide is placed at -50.
  picture->setPosition(-picture->width() / 2, 0);
  holder.addChild(picture);
}

// Runs on a stand, after a loss and from the destructor, so it has to bear repeated calls. It
// needs the children to be bound and leaves the phase to its callers.
void MiniGameViewController::dispose() {
  stopHighlight();
  stopCarousel();
  setCardsActive(false);
  for (auto* button : {_btnMayor.get(), _btnMenor.get(), _btnClose.get()}) button->setMouseEnabled(false);
}

}  // namespace games::videopoker::minijuego::view
