/*
 * Runs one card from face down, through the flip, to a face that can be held, locked or lit. The
 * constructor puts only the back on the display list; `flip` adds the front, and its tween
 * callbacks swap the sides and then open the card to input. Clicks change `_hold`, and
 * `updateDisplay` turns type and hold state into cursor and look, through the settings' own
 * function or `CardHoldLook`. `_faceUp` changes halfway through the turn, `_flipped` only at its
 * end, and `hide` clears both.
 */
#include "games/videopoker/view/cards/VideoPokerCard.hpp"

#include "framework/audio/SoundManager.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/constants/VideoPokerPlatform.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/cards/CardHoldLook.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/base/Text.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"

namespace games::videopoker::view::cards {

using namespace platform::display;
using platform::tween::DisplayProps;
using platform::tween::TweenOptions;
namespace ease = platform::tween::ease;

namespace {

constexpr Point kJokerOffset{60, 70};

// One item of the pay table's wildcard list. An empty or non-numeric item names no face value: read
// as 0 it would make every king wild.
std::optional<int> wildItem(std::string_view item) {
  item = platform::base::trim(item);
  if (item.starts_with('+')) item.remove_prefix(1);
  return platform::base::parseNumber<int>(item);
}

bool onWeb() {
  return framework::config::ConfigData::me().getValue("platform").text() == model::constants::VideoPokerPlatform::WEB;
}

}  // namespace

// Walks the comma-separated list and compares each item with the code's face value. With "1,11",
// code 0 (face 1) matches the first item and code 10 (face 11) the second, while code 12 (face 0)
// matches none. An unreadable item is an empty optional, which equals no face value, and the last
// item is the one with no comma after it.
bool VideoPokerCard::isWild(int code) {
  const auto attribute = model::serverdata::TableData::result().document_element().attribute("wildcard");
  if (!attribute) return false;
  std::string_view list = attribute.value();
  const int face = faceValue(code);
  while (true) {
    const auto comma = list.find(',');
    if (wildItem(list.substr(0, comma)) == face) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

VideoPokerCard::VideoPokerCard(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                               int code, const VideoPokerCardShapes& store, std::string type)
    : _library(library), _tweener(tweener), _cardId(code), _type(std::move(type)) {
  setMouseEnabled(false);
  setMouseChildren(false);

  _reverse = library.create<MovieClip>(BACK_SYMBOL);
  _front = library.create<MovieClip>(FRONT_SYMBOL);
  const platform::assets::ScreenBinding bind(FRONT, *_front);
  _frames = bind.child<DisplayObjectContainer>(FRAMES);
  _holdIco = bind.child<DisplayObject>(HOLD_ICO);
  _glow = bind.child<MovieClip>(GLOW);
  bind.child<DisplayObject>(HOLD_BG)->setVisible(false);
  _holdIco->setVisible(false);
  _front->setMouseEnabled(false);
  _front->setMouseChildren(false);
  _reverse->setMouseEnabled(false);
  _reverse->setMouseChildren(false);

  // The glow stays on at first only for cards on the web platform that are not of the second hand.
  if (_type == TYPE_SECOND_HAND || !onWeb()) {
    _glow->setVisible(false);
    _glow->stop();
  }

  addChild(_reverse);
  loadCard(code, store);
  addEventListener(MouseEvent::CLICK, this, &VideoPokerCard::onClick);
}

VideoPokerCard::~VideoPokerCard() = default;

void VideoPokerCard::loadCard(int code, const VideoPokerCardShapes& store) {
  auto image = store.getCard(code);
  if (!image) {
    // A store without this face: the card stays blank rather than failing the hand.
    framework::tools::output("VideoPokerCard: no picture for card " + std::to_string(code));
    return;
  }
  if (isWild(code)) {
    auto joker = _library.create(JOKER_SYMBOL);
    // The marks go on a copy, because the store hands out the same bitmap on each request for this
    // code and would otherwise keep them.
    auto marked = std::make_shared<BitmapData>(image->width(), image->height(), true, 0x00000000);
    marked->copyPixels(*image, image->rect(), Point{0, 0});
    marked->draw(*joker, Matrix::translation(kJokerOffset.x, kJokerOffset.y), true);
    // The second mark mirrors the first one's offset from the opposite corner: on a 200 by 300
    // image they are drawn at (60, 70) and (140, 230).
    marked->draw(*joker, Matrix::translation(image->width() - kJokerOffset.x, image->height() - kJokerOffset.y), true);
    image = std::move(marked);
  }
  // The face belongs at index 0, beneath the snapshot that `CardHoldLook` inserts at index 1.
  _frames->addChildAt(std::make_shared<Bitmap>(image, true), 0);
}

VideoPokerCard& VideoPokerCard::injectHoldIco(DisplayObjectPtr icon) {
  if (!icon) return *this;
  // Read before the old icon is removed, so the new one can take over its depth. Without an old
  // icon, as after `dispose`, the new one goes on top and keeps its own position.
  const int index = _holdIco ? _front->getChildIndex(_holdIco.get()) : -1;
  if (_holdIco) {
    icon->setPosition(_holdIco->x(), _holdIco->y());
    _front->removeChild(_holdIco.get());
  }
  icon->setName(HOLD_ICO);
  icon->setVisible(false);
  _holdIco = index >= 0 ? _front->addChildAt(icon, index) : _front->addChild(icon);
  return *this;
}

std::shared_ptr<VideoPokerCard> VideoPokerCard::self() {
  return std::static_pointer_cast<VideoPokerCard>(shared_from_this());
}

// Back and front turn with the same duration and easing, the back from 0 to 180 and the front from
// 180 to 360, so they stay half a turn apart: when the back is at 90, the front is at 270 and both
// are edge-on. The front starts hidden until `onFlipStep` shows it.
void VideoPokerCard::flip() {
  _front->setRotationY(180);
  _front->setVisible(false);
  addChildAt(_front, std::max(0, getChildIndex(_reverse.get())));

  _tweener.to(self(), 0.3, DisplayProps{.z = -30}, TweenOptions{.ease = ease::backOut});
  // The callbacks hold the card weakly, so they do not keep it alive themselves and do nothing
  // once it is gone.
  std::weak_ptr<VideoPokerCard> weak = self();
  _tweener.to(_reverse, FLIP_TURN_SECONDS, DisplayProps{.rotationY = 180},
              TweenOptions{.ease = ease::quintInOut, .onUpdate = [weak] {
                             if (auto card = weak.lock()) card->onFlipStep();
                           }});
  _tweener.to(_front, FLIP_TURN_SECONDS, DisplayProps{.rotationY = 360},
              TweenOptions{.ease = ease::quintInOut, .onComplete = [weak] {
                             if (auto card = weak.lock()) card->onFlipEnd();
                           }});
  // Starts at 0.75 s and takes 0.3 s, which gives the 1.05 s of `FLIP_SETTLE_SECONDS`. The card
  // already takes input from 0.6 s, while it is still lifted.
  _tweener.to(self(), 0.3, DisplayProps{.z = 0}, TweenOptions{.delay = 0.75, .ease = ease::backIn});
}

// Called on each update of the back's turn. Removing the back makes the parent test fail on later
// updates, so the swap and its sound happen once per flip.
void VideoPokerCard::onFlipStep() {
  // Half-way through the turn the back stands edge-on: the face takes its place.
  if (_reverse->rotationY() < 90 || _reverse->parent() != this) return;
  _front->setVisible(true);
  _faceUp = true;
  framework::audio::SoundManager::playFX(FLIP_SOUND, false, false);
  removeChild(_reverse.get());
}

// The signal comes last, so listeners meet a card whose state, look and input are already settled.
void VideoPokerCard::onFlipEnd() {
  _flipped = true;
  updateDisplay();
  setMouseEnabled(true);
  sigFlip.dispatch(*this);
}

// Leaves `_hold`, the type and any win highlight as they are; only the side shown and the input
// change.
void VideoPokerCard::hide() {
  removeChild(_front.get());
  _reverse->setRotationY(0);
  _reverse->setVisible(true);
  if (_reverse->parent() != this) addChild(_reverse);
  _faceUp = false;
  // A face-down card takes no input, so a card leaving the table cannot be held.
  _flipped = false;
  setMouseEnabled(false);
  setButtonMode(false);
}

// The type changes before `updateDisplay`, which derives the hand cursor from it. The hold is
// dropped without raising `sigHold`.
void VideoPokerCard::keep() {
  _hold = false;
  _type = TYPE_LOCKED;
  updateDisplay();
}

void VideoPokerCard::highlight() {
  // Removes an earlier highlight first, so repeated calls never leave two on the card.
  reset();
  _winAnim = _library.create<MovieClip>(WIN_SYMBOL);
  _winAnim->setMouseEnabled(false);
  _winAnim->setMouseChildren(false);
  addChild(_winAnim);
  _front->setCacheAsBitmap(false);
}

void VideoPokerCard::reset() {
  if (!_winAnim) return;
  removeChild(_winAnim.get());
  _winAnim.reset();
}

void VideoPokerCard::dispose() {
  if (_holdIco) _front->removeChild(_holdIco.get());
  _holdIco.reset();
  reset();
}

void VideoPokerCard::updateDisplay() {
  const bool clickable = _type == TYPE_FIRST_HAND;
  setButtonMode(clickable);
  setUseHandCursor(clickable);
  const auto look = settings::VideoPokerSettings::me().cardAnimSettings();
  // Without card settings only the cursor state is updated and the face keeps its look.
  if (!look) return;
  if (look->holdFunction)
    look->holdFunction(*this, _hold);
  else
    CardHoldLook::apply(_frames.get(), _holdIco.get(), _hold, look->holdFreesSnapshot);
}

void VideoPokerCard::onClick(Event&) {
  if (!_flipped || _type != TYPE_FIRST_HAND) return;
  // Uses the hold state from before the toggle: the click that holds a card hides the glow, and
  // the click that releases it shows the glow.
  _glow->setVisible(_hold);
  _hold = !_hold;
  // Raised before the look is redrawn, so listeners see the new `hold()` but still the old
  // picture.
  sigHold.dispatch(*this);
  updateDisplay();
}

}  // namespace games::videopoker::view::cards
