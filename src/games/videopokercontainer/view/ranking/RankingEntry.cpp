/*
 * Binds the parts of one ranking place and fills them from an entry. The constructor looks up the
 * children once, leaving the bar and picture null where the clip lacks them, and `show()` then
 * writes the texts, badge and bar and hands the entry to the picture. The look and index passed to
 * `show()` decide the badge frame, label height, unit and own-name marking.
 */
#include "games/videopokercontainer/view/ranking/RankingEntry.hpp"

#include <algorithm>

#include "framework/tools/display/TextFit.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::ranking {

using platform::display::DisplayObject;
using platform::display::TextField;

RankingEntry::RankingEntry(std::shared_ptr<platform::display::Sprite> view, platform::net::Loader* loader,
                           platform::tween::Tweener& tweener, platform::display::Rectangle pictureBox)
    : _view(std::move(view)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  _posLabel = bind.child<TextField>(POS_LABEL);
  _posBG = bind.child<platform::display::MovieClip>(POS_BG);
  _userName = bind.child<TextField>(USER_NAME);
  _rankValue = bind.child<TextField>(RANK_VALUE);
  _progress = bind.findChild<platform::display::Sprite>(PROGRESS);
  if (_progress) {
    _bar = bind.findChild<DisplayObject>(BAR);
    _tap = bind.findChild<DisplayObject>(TAP);
  }
  if (auto holder = bind.findChild<platform::display::Sprite>(IMAGE_LOADER))
    _picture = std::make_unique<RankingPicture>(loader, tweener, std::move(holder), pictureBox);
}

double RankingEntry::barScale(int value, int leaderValue) {
  if (leaderValue <= 0) return value > 0 ? 1.0 : 0.0;
  // A value of 50 against a leader of 200 gives 0.25; a negative value gives 0, and one above the
  // leader stays at 1.
  return std::clamp(static_cast<double>(value) / leaderValue, 0.0, 1.0);
}

void RankingEntry::show(const Entry& entry, int index, int leaderValue, const Look& look) {
  if (!entry) return;
  if (_bar) {
    _bar->setScaleX(barScale(entry->rankValue(), leaderValue));
    // The tap is placed after the bar is scaled, since its x follows from the bar's new width.
    if (_tap) _tap->setX(_bar->x() + _bar->width());
  }
  _posLabel->setText(std::to_string(entry->rankPosition()));
  // The rise is relative to the label's present y, so it counts on one `show()` for each entry
  // object.
  if (!look.podiumBadges || index > 0) _posLabel->setY(_posLabel->y() - LABEL_RISE);
  // A long number shrinks to the label's one line, but never below a readable size.
  framework::tools::display::shrinkToFit(*_posLabel, _posLabel->width(), MIN_LABEL_SIZE);
  // With podium badges, indexes 0, 1 and 2 give frames 1, 2 and 3; index 3 onwards gives frame 4.
  _posBG->gotoAndStop(look.podiumBadges && index < 3 ? index + 1 : 4);

  const auto& user = model::VideoPokerNorvelDataModel::me().userData();
  const bool own =
      look.markOwn && user && entry->id() == user->id() && entry->hasFbRankData() && entry->idFacebook().empty();
  _userName->setText(own ? YOU : entry->nombre());
  framework::tools::display::shrinkToFit(*_userName, _userName->width(), MIN_NAME_SIZE);
  _rankValue->setAutoSize(platform::display::TextFieldAutoSize::Left);
  _rankValue->setText("+" + std::to_string(entry->rankValue()) + look.unit);
  _view->setMouseChildren(false);
  if (_picture) _picture->show(entry);
}

}  // namespace games::videopokercontainer::view::ranking
