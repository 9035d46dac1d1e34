/*
 * Paints one drawn slot either as a ranking entry or as an invitation. `fill` writes the texts,
 * picks the frames and starts the picture, which goes from `showPicture` through the loader to
 * `takePicture`, where it is decoded, cropped and faded in. A later address from the entry's
 * lookup takes the same path and replaces the earlier picture. Callbacks that may arrive late hold
 * a weak reference to `_alive`, and `dispose` ends them all by replacing that token.
 */
#include "games/videopoker/view/ranking/VideoPokerSocialRankingItem.hpp"

#include <algorithm>
#include <cmath>

#include "framework/tools/display/TextFit.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"

namespace games::videopoker::view::ranking {

using framework::tools::display::setTextSize;
using framework::tools::display::shrinkToFit;
using framework::tools::display::textSize;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::MovieClip;
using platform::display::TextField;

namespace {

constexpr const char* ELLIPSIS = "\u2026";

/** Only pictures on the web: a server-given text never makes the loader read a local file. */
bool isWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

/** Drops the last UTF-8 character of the text. */
void popCharacter(std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so bytes are dropped until one without that
  // form, the character's first, has gone. For "é" (C3 A9), A9 is dropped and the loop goes on,
  // then C3 is dropped and it stops.
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) break;
  }
}

}  // namespace

VideoPokerSocialRankingItem::VideoPokerSocialRankingItem(std::shared_ptr<MovieClip> slot,
                                                         platform::tween::Tweener& tweener,
                                                         platform::net::Loader* loader,
                                                         platform::display::Rectangle thumbBox)
    : _slot(std::move(slot)), _tweener(tweener), _loader(loader), _thumbBox(thumbBox) {
  // `child` demands its part of the drawing, while `findChild` gives null for an absent one; hence
  // the null checks on the optional parts throughout.
  const platform::assets::ScreenBinding bind(SCREEN, *_slot);
  _icoPosition = bind.child<DisplayObjectContainer>(ICO_POSITION);
  _positionLabel = bind.child<TextField>(POSITION_LABEL);
  _positionShape = bind.child<MovieClip>(POSITION_SHAPE);
  _txtEarnings = bind.child<TextField>(TXT_EARNINGS);
  _txtName = bind.child<TextField>(TXT_NAME);
  _txtDifference = bind.findChild<TextField>(TXT_DIFFERENCE);
  _image = bind.findChild<MovieClip>(IMAGE);
  if (_image) {
    _ribbon = bind.findChild<MovieClip>(RIBBON);
    _holder = bind.findChild<DisplayObjectContainer>(HOLDER);
    _profile = bind.findChild<DisplayObject>(PROFILE);
    for (std::size_t i = 0; i < _stars.size(); ++i) _stars[i] = bind.findChild<DisplayObject>(STARS[i]);
    _txtInvite = bind.findChild<TextField>(TXT_INVITE);
  }
  // With both containers the picture ends in `imageLoader`.
  _pictureBox = bind.findChild<DisplayObjectContainer>(IMAGE_LOADER);
  if (!_pictureBox) _pictureBox = _holder;
}

VideoPokerSocialRankingItem::~VideoPokerSocialRankingItem() { dispose(); }

int VideoPokerSocialRankingItem::frameFor(int index, bool me) {
  // The index counts from 0: index 2 is the last podium place and gives 1 or 2, index 3 gives 3 or
  // 4.
  if (index < 3) return me ? 2 : 1;
  return me ? 4 : 3;
}

// Meant to run once per slot: the badge's text size and the slot's x are changed relative to their
// present values, so another call would shrink and shift them again. A null entry leaves the slot
// untouched.
void VideoPokerSocialRankingItem::fill(const std::shared_ptr<Entry>& entry, int index, bool me) {
  if (!entry) return;
  _entry = entry;
  _uid = entry->idFacebook();
  _me = me;
  _invite = false;
  const int frame = frameFor(index, me);

  _positionLabel->setText(std::to_string(entry->rankPosition()));
  // The text size follows the entry's own rank position, whereas the frame follows its index in
  // the list. The fixed reduction comes first, so the fit below starts from the smaller size.
  if (entry->rankPosition() > 3) setTextSize(*_positionLabel, textSize(*_positionLabel) - LATER_POSITION_SHRINK);
  shrinkToFit(*_positionLabel, _positionLabel->width(), MIN_POSITION_SIZE);
  _positionShape->gotoAndStop(frame);

  _slot->setX(_slot->x() - FILLED_SHIFT);
  _txtEarnings->setText(std::to_string(entry->rankValue()) + VALUE_SUFFIX);
  _txtName->setText(me ? OWN_NAME : entry->nombre());
  fitName();
  if (_txtDifference) {
    const int gap = entry->gap();
    // A gap of 0 leaves the field blank; 120 shows "120" in the ahead colour and -120 shows "-120"
    // in the behind colour.
    _txtDifference->setText(gap == 0 ? "" : std::to_string(gap));
    _txtDifference->setTextColor(gap > 0 ? GAP_AHEAD_COLOR : GAP_BEHIND_COLOR);
  }
  if (_ribbon) _ribbon->gotoAndStop(frame);

  // Leaves before the slot is made visible and before any picture is requested or listened for.
  if (_uid == "0") return;
  showPicture(entry->picture());
  // A lookup still running when the slot is painted brings its picture later.
  std::weak_ptr<bool> alive = _alive;
  _pictureListener = entry->sigPictureReady.add([this, alive](const std::string& url) {
    if (!alive.expired()) showPicture(url);
  });
  _slot->setVisible(true);
  _slot->setAlpha(0);
  _tweener.to(_slot, FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
}

// Empties or hides what belongs to an entry, so the slot shows only the invitation. No picture is
// requested here.
void VideoPokerSocialRankingItem::makeInvite(const std::string& inviteText) {
  _invite = true;
  _icoPosition->setVisible(false);
  _txtEarnings->setText("");
  _txtName->setText("");
  if (_txtDifference) _txtDifference->setText("");
  if (_image) {
    if (_holder) _holder->setVisible(false);
    for (const auto& star : _stars)
      if (star) star->setVisible(false);
    _image->gotoAndStop(INVITE_FRAME);
    if (_txtInvite) _txtInvite->setText(inviteText);
  }
  _slot->setVisible(true);
}

void VideoPokerSocialRankingItem::dispose() {
  *_alive = false;
  // Dropping the old token makes each weak copy held by a callback expire. This comes before the
  // cancel, so a callback run during it does nothing. The ids are set to 0 below, which lets the
  // destructor call this again after an explicit `dispose`.
  _alive = std::make_shared<bool>(true);
  if (_request && _loader) _loader->cancel(_request);
  _request = 0;
  if (_entry && _pictureListener) _entry->sigPictureReady.remove(_pictureListener);
  _pictureListener = 0;
  _entry.reset();
}

void VideoPokerSocialRankingItem::fitName() {
  shrinkToFit(*_txtName, _txtName->width(), MIN_NAME_SIZE);
  // Cutting starts only when the smallest permitted size is still too wide.
  if (_txtName->textWidth() <= _txtName->width()) return;
  std::string text = _txtName->text();
  // `text` is kept without the ellipsis, so each pass removes a real character: "Maria" becomes
  // "Mari…", then "Mar…". If nothing fits, the ellipsis alone remains.
  while (!text.empty() && _txtName->textWidth() > _txtName->width()) {
    popCharacter(text);
    _txtName->setText(text + ELLIPSIS);
  }
}

void VideoPokerSocialRankingItem::showPicture(const std::string& url) {
  // An address equal to the last one requested is skipped, so a lookup that reports the entry's
  // present picture causes no second load. The address is stored before loading, so a failed one
  // is not tried again either.
  if (!_loader || !_pictureBox || !isWebAddress(url) || url == _pictureUrl) return;
  _pictureUrl = url;
  // A newer address wins: the older load is cancelled, so it cannot arrive late and replace the
  // newer picture.
  if (_request) _loader->cancel(_request);
  std::weak_ptr<bool> alive = _alive;
  _request = _loader->loadBinary(url, [this, alive](platform::base::Result<platform::net::Bytes> bytes) {
    if (alive.expired()) return;
    _request = 0;
    // A picture that does not load is ignored: the slot keeps what it shows.
    if (bytes) takePicture(*bytes);
  });
}

void VideoPokerSocialRankingItem::takePicture(const platform::net::Bytes& bytes) {
  auto data = platform::display::BitmapData::decode(bytes.data(), bytes.size(), "ranking picture");
  // Data that does not decode, or has no area, leaves the slot as it is; this also keeps the
  // divisions below from dividing by zero.
  if (!data || (*data)->width() <= 0 || (*data)->height() <= 0) return;
  const auto& source = **data;
  // The picture takes the default picture's place where the slot draws one, the thumb box elsewhere.
  auto box = _profile ? _profile->getBounds(_pictureBox.get()) : _thumbBox;
  const bool onProfile = _profile && box.width > 0 && box.height > 0;
  if (!onProfile) box = _thumbBox;
  if (box.width <= 0 || box.height <= 0) return;
  // The larger ratio makes the picture cover the box on both axes. For a box of 50 x 50 and a
  // source of 200 x 100 the ratios are 0.25 and 0.5, so the scale is 0.5, the crop is 100 x 100
  // taken from x = 50, and it is drawn at 50 x 50.
  const double scale = std::max(box.width / source.width(), box.height / source.height());
  // Covering the box, the picture is cut to it, so it never spills over the next slot.
  const int cropWidth = std::clamp(static_cast<int>(std::lround(box.width / scale)), 1, source.width());
  // The clamp keeps rounding from giving an empty bitmap or a crop larger than the source.
  const int cropHeight = std::clamp(static_cast<int>(std::lround(box.height / scale)), 1, source.height());
  auto cropped = std::make_shared<platform::display::BitmapData>(cropWidth, cropHeight, true, 0);
  cropped->copyPixels(
      source,
      {static_cast<double>((source.width() - cropWidth) / 2), static_cast<double>((source.height() - cropHeight) / 2),
       static_cast<double>(cropWidth), static_cast<double>(cropHeight)},
      {0, 0});
  auto picture = std::make_shared<platform::display::Bitmap>(cropped, true);
  picture->setScale(scale);
  picture->setPosition(box.x, box.y);
  picture->setAlpha(0);
  // One picture per slot: a later one takes the place of the earlier.
  if (_picture)
    if (auto* parent = _picture->parent()) parent->removeChild(_picture.get());
  _picture = picture;
  _pictureBox->addChild(picture);
  // The default picture is hidden only now that its replacement is in place, so a failed load
  // never leaves an empty frame.
  if (onProfile) _profile->setVisible(false);
  _tweener.to(picture, FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
}

}  // namespace games::videopoker::view::ranking
