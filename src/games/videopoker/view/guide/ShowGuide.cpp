/*
 * Creates the guide, ties its first close event to the end of this action and drops it in over the
 * main view. The close listener holds the action, so it lives until then; closing does not itself
 * take the guide off the view.
 */
#include "games/videopoker/view/guide/ShowGuide.hpp"

#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/guide/VideoPokerGuide.hpp"
#include "games/videopoker/view/modal/ModalDrop.hpp"

namespace games::videopoker::view::guide {

ShowGuide::ShowGuide(VideoPokerMainView& view) : _view(view) {}

ShowGuide& ShowGuide::withCards(const cards::VideoPokerCardShapes* cards) {
  _cards = cards;
  return *this;
}

void ShowGuide::execute() {
  if (_view.guide) return;
  auto guide = std::make_shared<VideoPokerGuide>(_view.context().library);
  auto self = std::static_pointer_cast<ShowGuide>(shared_from_this());
  modal::ModalDrop::onFirstClose(guide, VideoPokerGuide::CLOSE, [self] { self->reportEnd(); });
  // The guide has no stage yet, so this stores the request; it builds when addChild() brings it
  // onto one.
  guide->show(_view.currentGuideItem, _cards);
  _view.addChild(guide);
  _view.guide = guide;
  const auto size = modal::ModalDrop::drawnSize(*guide->asset());
  modal::ModalDrop::run(_view.context().tweener, guide, size.width, size.height);
}

}  // namespace games::videopoker::view::guide
