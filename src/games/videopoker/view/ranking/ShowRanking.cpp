/*
 * Runs the ranking window from construction to closing. The constructor builds the window, works
 * out where it fits and hands it to the view; `execute` puts up the cover and grows the window,
 * and the slots are painted when the growth ends. The close button and the cover both lead to
 * `end`, which acts only once. The action holds view and window weakly, so each step first checks
 * that they still exist.
 */
#include "games/videopoker/view/ranking/ShowRanking.hpp"

#include <algorithm>

#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/actions/HideCover.hpp"
#include "games/videopoker/view/actions/ShowCover.hpp"
#include "platform/assets/Child.hpp"

namespace games::videopoker::view::ranking {

namespace {

// Gives a lasting empty object when no settings are loaded, so the reference stays valid and each
// look falls back to its default.
const settings::MachineSettings& machineSettings() {
  static const settings::MachineSettings none;
  const auto& looks = settings::VideoPokerSettings::me().machineSettings();
  return looks ? *looks : none;
}

}  // namespace

// The view must already be owned by a shared pointer, because `shared_from_this` is called on it.
ShowRanking::ShowRanking(VideoPokerMainView& view)
    : _view(std::static_pointer_cast<VideoPokerMainView>(view.shared_from_this())),
      _tweener(view.context().tweener),
      _list(view.rankingList),
      _position(machineSettings().rankPosition.value_or(platform::display::Point{})) {
  const auto& looks = machineSettings();
  // The picture host's policy file is a browser runtime's matter; pictures load here without one.
  auto popUp = std::make_shared<VideoPokerSocialRankingPop>(
      view.context().library, _tweener, &view.context().loader, looks.rankItems,
      looks.rankThumbSize.value_or(platform::display::Rectangle{}));
  // Measured while the window still has its full scale; after `execute` sets the scale to 0 the
  // bounds would say nothing about the grown size.
  _position = placeWithin(_position, popUp->getBounds(popUp.get()), freeArea(view));
  _popUp = popUp;
  view.ranking = std::move(popUp);
}

actions::VideoPokerActionPtr ShowRanking::make(VideoPokerMainView& view) { return std::make_shared<ShowRanking>(view); }

void ShowRanking::execute() {
  auto view = _view.lock();
  auto popUp = _popUp.lock();
  if (!view || !popUp || ended()) return;
  auto self = std::static_pointer_cast<ShowRanking>(shared_from_this());
  // This strong capture keeps the action alive while the window is open. The cover and the tween
  // below hold it weakly, so they do not prolong its life.
  _closeListener = popUp->sigClose.addOnce([self] { self->end(); });

  popUp->setVisible(true);
  std::weak_ptr<ShowRanking> weak = self;
  std::make_shared<actions::ShowCover>(_tweener, view)
      ->withFadeIn()
      .withClick([weak](platform::display::MouseEvent&) {
        if (auto action = weak.lock()) action->end();
      })
      .execute();

  // Added after the cover has been executed, so that the window stands in front of it.
  view->addChild(popUp);
  popUp->setScale(0);
  popUp->setPosition(_position.x, _position.y);
  popUp->hideSlots();
  _tweener.to(popUp, GROW_SECONDS, platform::tween::DisplayProps{.scale = 1},
              {.ease = platform::tween::ease::elasticOut, .onComplete = [weak] {
                 // The window may be closed while it is still growing; an ended action paints
                 // nothing.
                 auto action = weak.lock();
                 auto window = action ? action->popUp() : nullptr;
                 if (window && !action->ended()) window->paint(action->_list.get());
               }});
}

platform::display::Rectangle ShowRanking::freeArea(const VideoPokerMainView& view) {
  platform::display::Rectangle area = PLAY_AREA;
  const auto& layout = view.layout();
  const auto bar =
      layout ? platform::assets::findChild<platform::display::DisplayObject>(*layout, "bottomBarUI") : nullptr;
  if (!bar) return area;
  const double barTop = bar->getBounds(&view).y;
  // With a bar top at 600 the area runs from 64 to 600, a height of 536. A bar that starts outside
  // the play area leaves it whole.
  if (barTop > area.y && barTop < area.bottom()) area.height = barTop - area.y;
  return area;
}

platform::display::Point ShowRanking::placeWithin(platform::display::Point at,
                                                  const platform::display::Rectangle& window,
                                                  const platform::display::Rectangle& area) {
  const auto fit = [](double position, double from, double size, double areaFrom, double areaSize) {
    // `from` is the window's edge relative to its own origin. A window reaching from -300 to 300
    // in an area from 32 to 992 may stand between 332 and 692, so a position of 100 becomes 332. A
    // window larger than the area gives low > high, which `std::clamp` does not allow; it is
    // aligned to the area's left or top edge.
    const double low = areaFrom - from, high = areaFrom + areaSize - (from + size);
    return low > high ? low : std::clamp(position, low, high);
  };
  return {fit(at.x, window.x, window.width, area.x, area.width),
          fit(at.y, window.y, window.height, area.y, area.height)};
}

void ShowRanking::end() {
  if (ended()) return;
  // Removing the close listener below can drop the last strong reference to this action, which is
  // still needed for `reportEnd`.
  auto keep = shared_from_this();
  if (auto view = _view.lock()) std::make_shared<actions::HideCover>(view)->withFadeOut().execute();
  if (auto popUp = _popUp.lock()) {
    popUp->sigClose.remove(_closeListener);
    popUp->dispose();
  }
  reportEnd();
}

}  // namespace games::videopoker::view::ranking
