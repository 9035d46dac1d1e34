/*
 * Shows a ranking position on a button clip and, through a chain of asynchronous steps, fades a
 * profile picture into it. The constructor binds the clip's children, measures the room for the
 * text and starts the chain: stored id, JSON reply, image bytes, decoded bitmap. A step that fails
 * ends the chain quietly. The two loads run one after the other and so share `_request`.
 * `setValue` works independently of the picture and compares each position with the last one.
 */
#include "games/videopoker/view/bar/VideoPokerSocialRankingButton.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/tools/display/TextFit.hpp"
#include "games/videopoker/model/entities/LenientNumber.hpp"
#include "games/videopoker/view/bar/RankingPositionAnim.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker::view::bar {

using platform::display::TextField;

namespace {

constexpr const char* SHARED_STORE = "sovideopokernorvel";

bool allDigits(const std::string& text) {
  // `all_of` is true for an empty range, so empty text needs its own test.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

VideoPokerSocialRankingButton::VideoPokerSocialRankingButton(platform::tween::Tweener& tweener,
                                                             std::shared_ptr<platform::display::MovieClip> button,
                                                             model::entities::RankingUser::PictureSource pictures)
    : _tweener(tweener), _button(std::move(button)), _pictures(std::move(pictures)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_button);
  _myRank = bind.child<TextField>(MY_RANK);
  _selector = bind.child<platform::display::DisplayObject>(SELECTOR);
  _holder = bind.child<platform::display::DisplayObjectContainer>(HOLDER);
  // Measured before the picture lookup starts, so a picture added to the holder later cannot widen
  // the limit that `fitText` uses.
  _fitBox = _button->getBounds(_myRank.get());
  lookupPicture();
}

VideoPokerSocialRankingButton::~VideoPokerSocialRankingButton() {
  *_alive = false;
  // Zero means no load is pending; otherwise the id belongs to the JSON or the picture load,
  // whichever is under way.
  if (_request && _pictures.loader) _pictures.loader->cancel(_request);
}

void VideoPokerSocialRankingButton::setValue(int position) {
  _myRank->setText(std::to_string(position));
  fitText();
  // A last position of -1 means nothing was shown yet. Going from 12 to 9 bursts, while 9 to 9 or
  // 9 to 11 only changes the text.
  if (_lastPosition >= 0 && position < _lastPosition) RankingPositionAnim(_tweener, _button, *_myRank).execute();
  _lastPosition = position;
}

int VideoPokerSocialRankingButton::value() const { return model::entities::LenientNumber::toInt(_myRank->text()); }

void VideoPokerSocialRankingButton::fitText() {
  framework::tools::display::shrinkToFit(*_myRank, _fitBox.width, MIN_FONT_SIZE);
}

void VideoPokerSocialRankingButton::lookupPicture() {
  if (!_pictures.loader || _pictures.graphUrl.empty()) return;
  const auto uid = platform::store::LocalStore::getLocal(SHARED_STORE).get("fb_uid");
  // The id becomes part of a request path: only a plain decimal id is sent.
  if (!uid.is_string() || !allDigits(uid.get<std::string>())) return;
  const std::string url = _pictures.graphUrl + "/" + uid.get<std::string>() + "/picture?type=small&redirect=false";
  std::weak_ptr<bool> alive = _alive;
  _request = _pictures.loader->loadText(url, [this, alive](platform::base::Result<std::string> reply) {
    if (alive.expired()) return;
    // Cleared before `takeReply`, which may store the id of the picture load here; in the other
    // order that id would be lost and the destructor could not cancel the load.
    _request = 0;
    if (reply) takeReply(*reply);
  });
}

void VideoPokerSocialRankingButton::takeReply(const std::string& reply) {
  // With exceptions turned off, malformed text gives a discarded value, which then fails the
  // `is_object` test.
  const auto json = nlohmann::json::parse(reply, nullptr, false);
  if (!json.is_object() || !json.contains("data") || !json["data"].is_object()) return;
  const auto& data = json["data"];
  const auto silhouette = data.find("is_silhouette");
  const auto url = data.find("url");
  // A missing or non-boolean flag is treated like a silhouette: no picture is loaded.
  if (silhouette == data.end() || !silhouette->is_boolean() || silhouette->get<bool>()) return;
  if (url == data.end() || !url->is_string() || url->get<std::string>().empty()) return;
  std::weak_ptr<bool> alive = _alive;
  _request = _pictures.loader->loadBinary(url->get<std::string>(),
                                          [this, alive](platform::base::Result<platform::net::Bytes> bytes) {
                                            if (alive.expired()) return;
                                            _request = 0;
                                            if (bytes) showPicture(*bytes);
                                          });
}

void VideoPokerSocialRankingButton::showPicture(const platform::net::Bytes& bytes) {
  auto picture = platform::display::BitmapData::decode(bytes.data(), bytes.size(), "profile picture");
  if (!picture) return;
  auto bitmap = std::make_shared<platform::display::Bitmap>(*picture, true);
  bitmap->setAlpha(0);
  _holder->addChild(bitmap);
  _tweener.to(bitmap, PICTURE_FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
}

}  // namespace games::videopoker::view::bar
