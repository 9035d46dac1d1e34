/*
 * Takes one win pop-up from arrival to departure as a chain of tweens: execute() drops it in,
 * onLanded() counts the credits and starts the coins, exit() swaps it for a shrinking snapshot,
 * and onShrunk() cleans up, may start the first-win tutorial and reports the end. The callbacks
 * linking these steps hold the action, which keeps it alive in between. Steps after the drop test
 * viewGone() before touching the view, and once it is gone the action stops without reporting.
 * Bitmaps made on the way are collected in `_pictures` for disposal.
 */
#include "games/videopoker/view/prize/ShowPrize.hpp"

#include <algorithm>
#include <cmath>

#include "framework/config/ConfigData.hpp"
#include "games/videopoker/model/constants/VideoPokerPlatform.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/modal/ModalDrop.hpp"
#include "games/videopoker/view/text/TextFit.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker::view::prize {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Event;
using platform::display::Matrix;
using platform::tween::DisplayProps;
using platform::tween::TweenOptions;
namespace ease = platform::tween::ease;

// The view must already be owned by a shared_ptr, since its lifetime is watched through a weak
// one. `_pop` stays null when the view's prize is of another type, and execute() then ends at
// once.
ShowPrize::ShowPrize(VideoPokerMainView& view)
    : _view(view),
      _viewLife(view.shared_from_this()),
      _pop(std::dynamic_pointer_cast<VideoPokerResultPop>(view.prize)) {
  if (_pop) _view.addChild(_pop);
}

ShowPrize::~ShowPrize() {
  // Covers an action dropped before onShrunk(), which otherwise disposes the pictures and empties
  // the list.
  for (auto& picture : _pictures) picture->dispose();
}

// Scales the id to 0..MAX_WIN_LEVEL, rounding down: id 6 of 12 prizes gives half of MAX_WIN_LEVEL.
// The product is taken in long long so it cannot overflow int, ids outside the table are clamped,
// and an empty table gives 0 instead of a division by zero.
int ShowPrize::winLevelOf(int prizeId, int prizeCount) {
  if (prizeCount <= 0) return 0;
  const long long level = static_cast<long long>(prizeId) * MAX_WIN_LEVEL / prizeCount;
  return static_cast<int>(std::clamp<long long>(level, 0, MAX_WIN_LEVEL));
}

// Reads `_pop` unchecked, so it may be called only between the check in execute() and the reset in
// onShrunk().
int ShowPrize::level() const {
  return winLevelOf(_pop->winLevel(), static_cast<int>(model::serverdata::TableData::getPrizeData().size()));
}

// The order matters: `_view` is a plain reference, and may be used only once the weak pointer has
// shown that the view still exists.
bool ShowPrize::viewGone() const { return _viewLife.expired() || _view.disposed(); }

// On a match, onLanded() shows the credits at full size at once and plays no coins.
bool ShowPrize::isIos() const {
  return framework::config::ConfigData::me().getValue("platform").text() == model::constants::VideoPokerPlatform::IOS;
}

void ShowPrize::execute() {
  if (!_pop || _pop->creditsLabel()->text() == "0") {
    reportEnd();
    return;
  }
  // The pop-up and the first-win tutorial never share the screen: the tutorial starts once the pop-up
  // has gone (onShrunk), and one still open stands aside until then.
  if (_view.tutorialBonusMJ && !_view.tutorialBonusMJ->completed()) _view.tutorialBonusMJ->setVisible(false);

  _pop->setVisible(true);
  _view.addChild(_pop);  // above everything
  _pop->setScale(1);
  _pop->txtCredits()->setVisible(true);
  // Scaled to nothing during the drop; onLanded() brings the credits up to full size.
  _pop->txtCredits()->setScale(0);
  _pop->creditsDisplay().instantUpdate(0);  // the credits count up once the pop-up has landed
  if (auto name = _pop->txtName()) text::TextFit::toOneLine(*name);
  // Comes after the name has been fitted to one line, because the picture freezes the text as it
  // looks now.
  nameToPicture();

  const auto size = modal::ModalDrop::drawnSize(*_pop->asset());
  const auto middle = modal::ModalDrop::screenMiddle(_view);
  // No half size is subtracted, unlike in ModalDrop::run(): the pop-up's own origin goes to the
  // middle of the screen. It starts one full drawn height above the top edge.
  _pop->setPosition(middle.x, modal::ModalDrop::screenTop(_view) - size.height);
  if (auto ammount = _pop->ammount()) {
    const std::string frame = "prize" + std::to_string(level());
    // A level without its own frame label leaves the clip on its current frame.
    if (ammount->hasLabel(frame)) ammount->gotoAndStop(frame);
    ammount->setCacheAsBitmap(true);
  }
  _pop->setCacheAsBitmap(true);
  auto self = std::static_pointer_cast<ShowPrize>(shared_from_this());
  TweenOptions options;
  options.ease = &ease::elasticOut;
  options.onComplete = [self] { self->onLanded(); };
  _view.context().tweener.to(_pop, DROP_SECONDS, DisplayProps{.y = middle.y}, std::move(options));
}

// Starts the tutorial when the machine offers it, the local store does not hold 1 under its name,
// and none is still open on the view.
void ShowPrize::firstWinTutorial() {
  const auto& machine = settings::VideoPokerSettings::me().machineSettings();
  if (!machine || !machine->hasAdvancedTutorial) return;
  if (platform::store::LocalStore::getLocal(tutorial::VideoPokerTutorial::STORE).get(TUTORIAL_MJ_ROOT_NAME) == 1)
    return;
  // A win while the first-win tutorial is still open starts no second one over it.
  if (_view.tutorialBonusMJ && !_view.tutorialBonusMJ->completed()) return;

  const auto& library = _view.context().library;
  auto runner = std::make_shared<tutorial::VideoPokerTutorial>(
      library, library.create<platform::display::MovieClip>(TUTORIAL_CLIP), TUTORIAL_MJ_ROOT_NAME);
  _view.tutorialBonusMJ = runner;
  runner->start();
  // Held weakly because the view holds the runner, and the runner's signal holds this callback.
  // The callback also avoids the action itself, which may be long gone when the tutorial
  // completes.
  std::weak_ptr<VideoPokerMainView> view = std::static_pointer_cast<VideoPokerMainView>(_view.shared_from_this());
  runner->sigCompleted.addOnce([view](tutorial::VideoPokerTutorial&) {
    auto shown = view.lock();
    if (!shown || shown->disposed()) return;
    if (auto dealer = shown->layout()->getChildByName(VideoPokerMainView::CRUPIER_TUTORIAL))
      shown->context().tweener.to(
          dealer, TUTORIAL_SECONDS,
          DisplayProps{.x = VideoPokerMainView::CRUPIER_POSITION.x, .y = VideoPokerMainView::CRUPIER_POSITION.y});
  });
  // The clip plays its steps by itself; the player keeps playing under it.
  runner->setMouseEnabled(false);
  runner->setMouseChildren(false);
  _view.addChild(runner);
  runner->next();
}

// Replaces the name's text field with a bitmap of it. The bitmap is taller by NAME_PICTURE_MARGIN,
// the text is drawn that much lower, and the picture sits that much higher, so the letters stay in
// place and gain room above.
void ShowPrize::nameToPicture() {
  auto name = _pop->txtName();
  if (!name) return;
  const int width = std::max(1, static_cast<int>(std::ceil(name->width())));
  const int height = std::max(1, static_cast<int>(std::ceil(name->height()))) + NAME_PICTURE_MARGIN;
  auto pixels = std::make_shared<BitmapData>(width, height, true, 0x00000000);
  pixels->draw(*name, Matrix::translation(0, NAME_PICTURE_MARGIN), true);
  _pictures.push_back(pixels);
  auto picture = std::make_shared<Bitmap>(pixels, true);
  picture->setPosition(name->x(), name->y() - NAME_PICTURE_MARGIN);
  picture->setCacheAsBitmap(true);
  if (auto* holder = name->parent()) {
    // Inserted at the field's own index before the field is removed, so the picture takes over its
    // depth among its siblings.
    holder->addChildAt(picture, holder->getChildIndex(name.get()));
    holder->removeChild(name.get());
  }
  _pop->forgetName();
}

void ShowPrize::onLanded() {
  if (viewGone()) return;
  // The contents start to move now, and a cached bitmap would have to be redrawn with each change.
  _pop->setCacheAsBitmap(false);
  auto& tweener = _view.context().tweener;
  auto self = std::static_pointer_cast<ShowPrize>(shared_from_this());
  auto credits = _pop->txtCredits();
  if (isIos()) {
    credits->setScale(1);
  } else {
    // A pulse of 1.1 s: to 2 in 0.5 s, back to 1, to 2 and to 1 in 0.2 s each.
    TweenOptions bounce;
    bounce.ease = &ease::bounceInOut;
    const double steps[][2] = {{2, 0.5}, {1, 0.2}, {2, 0.2}, {1, 0.2}};
    double delay = 0;
    for (const auto& step : steps) {
      TweenOptions options = bounce;
      // The steps are queued through their delays: they start at 0, 0.5, 0.7 and 0.9 s, and the
      // last ends at 1.1 s.
      options.delay = delay;
      tweener.to(credits, step[1], DisplayProps{.scale = step[0]}, options);
      delay += step[1];
    }
  }
  // Counts up from the 0 set in execute().
  _pop->creditsDisplay().updateTo(_pop->credits());

  auto coins = _pop->coins();
  const std::string animation = "Anim" + std::to_string(level());
  if (!isIos() && coins) {
    coins->setVisible(true);
    coins->setRotation(180);
    // The pop-up (which the action holds) must not hold the action in turn.
    std::weak_ptr<ShowPrize> weak = self;
    _coinsListener = coins->addEventListener(Event::COMPLETE, [weak](Event&) {
      if (auto action = weak.lock()) action->exit();
    });
    // "Anim0" stands in when the clip has no label for this level.
    coins->gotoAndPlay(coins->hasLabel(animation) ? animation : std::string("Anim0"));
    // Ends the display even if the coins never report completion; whichever comes first wins, as
    // exit() runs its body once.
    waitThenExit(COINS_FALLBACK_MS);
  } else {
    waitThenExit(WAIT_MS);
  }
}

// Uses a tween of the pop-up's alpha to 1 as a clock: 1500 ms becomes a tween of 1.5 s whose
// completion calls exit(). Killing the pop-up's tweens therefore cancels the wait as well.
void ShowPrize::waitThenExit(int ms) {
  // Timed on the tweener, which lets go of the action with the pop-up's tweens.
  auto self = std::static_pointer_cast<ShowPrize>(shared_from_this());
  TweenOptions options;
  options.onComplete = [self] { self->exit(); };
  _view.context().tweener.to(_pop, ms / 1000.0, DisplayProps{.alpha = 1.0}, std::move(options));
}

// Reached from the coins' completion or from the timer, so `_exiting` turns the second call away.
// It stops what is still running on the pop-up before taking its picture.
void ShowPrize::exit() {
  if (_exiting || viewGone()) return;
  _exiting = true;
  _view.context().tweener.killTweensOf(_pop.get());
  if (auto coins = _pop->coins()) {
    coins->removeEventListener(Event::COMPLETE, _coinsListener);
    coins->stop();
    coins->setVisible(false);
  }

  // The pop-up leaves as a picture of itself that shrinks into its centre.
  const auto bounds = _pop->getBounds(_pop.get());
  const int width = std::max(1, static_cast<int>(std::ceil(bounds.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(bounds.height)));
  auto pixels = std::make_shared<BitmapData>(width, height, true, 0x00000000);
  // Bounds are in the pop-up's own space and may start below zero. With bounds at (-100, -50),
  // drawing shifts by (100, 50) to fit the bitmap, and the snapshot is then placed at (-100, -50)
  // to undo the shift.
  pixels->draw(*_pop, Matrix::translation(-bounds.x, -bounds.y), true);
  _pictures.push_back(pixels);
  auto snapshot = std::make_shared<Bitmap>(pixels, true);
  snapshot->setPosition(bounds.x, bounds.y);
  _holder = std::make_shared<platform::display::Sprite>();
  _holder->addChild(snapshot);
  // The holder's origin coincides with the pop-up's, so scaling it to 0 draws the snapshot in
  // towards that point.
  _holder->setPosition(_pop->x(), _pop->y());
  _holder->setMouseEnabled(false);
  // Takes the pop-up's depth, so the swap does not change what lies above or below.
  if (auto* parent = _pop->parent()) parent->addChildAt(_holder, parent->getChildIndex(_pop.get()));
  _pop->setVisible(false);

  auto self = std::static_pointer_cast<ShowPrize>(shared_from_this());
  TweenOptions options;
  options.ease = &ease::elasticIn;
  options.onComplete = [self] { self->onShrunk(); };
  _view.context().tweener.to(_holder, SHRINK_SECONDS, DisplayProps{.scaleX = 0.0, .scaleY = 0.0}, std::move(options));
}

// Cleans up first, so that the pop-up and bitmaps are released even when the view is gone; the
// view's follow-up and the report come after the check.
void ShowPrize::onShrunk() {
  if (auto* parent = _pop->parent()) parent->removeChild(_pop.get());
  if (_holder)
    if (auto* parent = _holder->parent()) parent->removeChild(_holder.get());
  _holder.reset();
  // Disposed after the holder has left the display list, so nothing on screen still uses the
  // pixels.
  for (auto& picture : _pictures) picture->dispose();
  _pictures.clear();
  // Keeps the action alive to the end of this method, whatever the steps below let go of.
  auto keep = shared_from_this();
  _pop.reset();
  if (viewGone()) return;
  if (_view.tutorialBonusMJ) _view.tutorialBonusMJ->setVisible(true);
  // Runs before the report, so the tutorial is already in place when listeners hear of the end. A
  // tutorial still open, shown again above, makes it return early.
  firstWinTutorial();
  reportEnd();
}

}  // namespace games::videopoker::view::prize
