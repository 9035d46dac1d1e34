/*
 * Binds the drawn window once in the constructor, wraps each used slot clip in an item, and later
 * hands ranking entries or invitations to those items by index. A slot click reads the state that
 * painting left in the item, arms a one-time listener on the shared Facebook signals, and that
 * listener raises the close signal. The listeners and button handlers capture bare pointers to the
 * window and its items, so dispose must detach them while both still exist; the destructor calls
 * it too.
 */
#include "games/videopoker/view/ranking/VideoPokerSocialRankingPop.hpp"

#include <algorithm>

#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopoker::view::ranking {

using framework::buttons::Buttonize;
using framework::facebook::FacebookSignals;
using platform::display::MouseEvent;

VideoPokerSocialRankingPop::VideoPokerSocialRankingPop(const platform::assets::AssetLibrary& library,
                                                       platform::tween::Tweener& tweener, platform::net::Loader* loader,
                                                       int items, platform::display::Rectangle thumbBox)
    : _view(library.create(SCREEN.symbol)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  _btnClose = bind.child<platform::display::Sprite>(BTN_CLOSE);
  addChild(_view);
  Buttonize::me().createSimple(_btnClose, [this](MouseEvent&) { sigClose.dispatch(); });
  // The window is drawn with room for every slot: fewer slots stand centred in it.
  const double pitch =
      bind.child<platform::display::MovieClip>(ITEMS[1])->x() - bind.child<platform::display::MovieClip>(ITEMS[0])->x();
  // Half a pitch for each unused slot: with a pitch of 100 and 4 of the 6 slots in use, 100 * 2 /
  // 2 moves the row right by 100. The max keeps the shift at 0 when more items are asked for than
  // are drawn.
  const double shift = pitch * std::max(0, static_cast<int>(ITEMS.size()) - items) / 2;
  for (int i = 0; i < static_cast<int>(ITEMS.size()); ++i) {
    auto slot = bind.child<platform::display::MovieClip>(ITEMS[static_cast<std::size_t>(i)]);
    // Slots beyond the machine's number are not used.
    if (i >= items) {
      slot->setVisible(false);
      continue;
    }
    slot->setX(slot->x() + shift);
    auto item = std::make_unique<VideoPokerSocialRankingItem>(slot, tweener, loader, thumbBox);
    // The pointer stays good when the vector grows, because the item itself lives on the heap and
    // only its owner is moved.
    auto* raw = item.get();
    Buttonize::me().createSimple(slot, [this, raw](MouseEvent&) { onSlotClick(*raw); });
    // Ids are pushed in step with the items, which lets dispose pair id i with slot i.
    _overListeners.push_back(slot->addEventListener(
        MouseEvent::ROLL_OVER, [this, raw](platform::display::Event&) { bringToFront(*raw->view()); }));
    _items.push_back(std::move(item));
  }
}

VideoPokerSocialRankingPop::~VideoPokerSocialRankingPop() { dispose(); }

bool VideoPokerSocialRankingPop::isOwnEntry(const std::string& uid) {
  return "fb_" + uid == framework::config::ConfigData::me().getValue("username").text();
}

void VideoPokerSocialRankingPop::hideSlots() {
  for (const auto& item : _items) item->view()->setVisible(false);
}

void VideoPokerSocialRankingPop::paint(const model::entities::RankingUserList* list) {
  if (!list || _disposed) return;
  const int slots = static_cast<int>(_items.size());
  // With 6 slots and 4 entries, slots 0 to 3 are filled and slots 4 and 5 become invitations. With
  // 8 entries the last two are not shown and the invitation loop does not run.
  for (int i = 0; i < list->length() && i < slots; ++i) {
    const auto entry = list->getItemAt(i);
    _items[static_cast<std::size_t>(i)]->fill(entry, i, isOwnEntry(entry->idFacebook()));
  }
  const std::string inviteText = framework::language::LangParser::me().getString(INVITE_TEXT_KEY);
  for (int i = list->length(); i < slots; ++i) _items[static_cast<std::size_t>(i)]->makeInvite(inviteText);
}

void VideoPokerSocialRankingPop::dispose() {
  if (_disposed) return;
  // Set before the teardown, so a click, a paint or a nested dispose that arrives meanwhile
  // returns at once.
  _disposed = true;
  auto& signals = FacebookSignals::me();
  if (_inviteResponse) signals.inviteResponse.remove(_inviteResponse);
  if (_pokeResponse) signals.pokeResponse.remove(_pokeResponse);
  _inviteResponse = _pokeResponse = 0;
  Buttonize::me().removeSimple(_btnClose);
  for (std::size_t i = 0; i < _items.size(); ++i) {
    const auto& slot = _items[i]->view();
    Buttonize::me().removeSimple(slot);
    slot->removeEventListener(MouseEvent::ROLL_OVER, _overListeners[i]);
    _items[i]->dispose();
  }
}

void VideoPokerSocialRankingPop::onSlotClick(VideoPokerSocialRankingItem& item) {
  if (_disposed) return;
  if (item.invite()) {
    // Armed before asking, so a dialog that ends at once still closes the window.
    armInviteResponse();
    FacebookSignals::me().invite.dispatch([](const nlohmann::json&) {});
  } else if (!item.me()) {
    armPokeResponse();
  }
}

void VideoPokerSocialRankingPop::armInviteResponse() {
  // An id other than 0 means a wait is already armed; keeping it stops repeated clicks from
  // stacking listeners.
  if (_inviteResponse) return;
  _inviteResponse = FacebookSignals::me().inviteResponse.addOnce([this] {
    // The one-time listener is spent by now, so its id is cleared before the dispatch: a close
    // handler that calls dispose then finds nothing to remove.
    _inviteResponse = 0;
    sigClose.dispatch();
  });
}

void VideoPokerSocialRankingPop::armPokeResponse() {
  if (_pokeResponse) return;
  _pokeResponse = FacebookSignals::me().pokeResponse.addOnce([this] {
    _pokeResponse = 0;
    sigClose.dispatch();
  });
}

void VideoPokerSocialRankingPop::bringToFront(const platform::display::DisplayObject& slot) {
  const int top = _view->numChildren() - 1;
  const int at = _view->getChildIndex(&slot);
  // The slot trades depth with whichever child was on top, and the other children keep theirs. A
  // negative index or a slot already on top is left alone.
  if (at >= 0 && at != top) _view->swapChildrenAt(at, top);
}

}  // namespace games::videopoker::view::ranking
