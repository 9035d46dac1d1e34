/*
 * Keeps one state object for the process and backs its map position and zoom with the device
 * store. The first `me()` builds the object and reads both values back; afterwards each map setter
 * changes the member first and then writes through `saveToSO`, so readers see the new value even
 * when the write fails. The platform questions read the settings at every call, so their answers
 * follow a changed setting.
 */
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

#include "framework/config/ConfigData.hpp"
#include "games/videopoker/model/constants/VideoPokerPlatform.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopokercontainer::model {

using games::videopoker::model::constants::VideoPokerPlatform;
using games::videopoker::model::entities::ServerJson;

namespace {

std::unique_ptr<VideoPokerNorvelDataModel>& instance() {
  static std::unique_ptr<VideoPokerNorvelDataModel> model;
  return model;
}

platform::store::LocalStore& store() {
  return platform::store::LocalStore::getLocal(VideoPokerNorvelDataModel::SO_NAME);
}

}  // namespace

VideoPokerNorvelDataModel& VideoPokerNorvelDataModel::me() {
  auto& model = instance();
  // Plain `new`, because the constructor is private and `std::make_unique` could not reach it.
  if (!model) model.reset(new VideoPokerNorvelDataModel());
  return *model;
}

// References obtained from `me()` before this call dangle afterwards; callers must fetch the
// instance again.
void VideoPokerNorvelDataModel::reset() { instance().reset(); }

// The zoom is restored only beside a stored position that is an object; a zoom stored alone is
// ignored and `_lastMapZoom` stays none.
VideoPokerNorvelDataModel::VideoPokerNorvelDataModel() {
  const auto position = getFromSO("_lastMapPosition");
  if (position && position->is_object()) {
    _lastMapPosition = platform::display::Point{ServerJson::realOf(*position, "x"), ServerJson::realOf(*position, "y")};
    const auto zoom = getFromSO("_lastMapZoom");
    if (zoom) _lastMapZoom = ServerJson::toReal(*zoom);
  }
}

void VideoPokerNorvelDataModel::setLastMapPosition(platform::display::Point position) {
  _lastMapPosition = position;
  // A failed write is logged by the store, which keeps the value for its next flush.
  static_cast<void>(saveToSO("_lastMapPosition", {{"x", position.x}, {"y", position.y}}));
}

void VideoPokerNorvelDataModel::setLastMapZoom(double zoom) {
  _lastMapZoom = zoom;
  static_cast<void>(saveToSO("_lastMapZoom", zoom));  // a failure is logged; the value stays for the next flush
}

// Text after a second comma is dropped: "a.png,action:shop,x" gives url "a.png" and href
// "action:shop". Without a comma the whole text becomes the url and href stays empty; an empty
// text still sets a message, with both fields empty.
void VideoPokerNorvelDataModel::setMotd(std::string_view text) {
  const auto comma = text.find(',');
  Motd motd;
  motd.url = std::string(text.substr(0, comma));
  if (comma != std::string_view::npos) {
    const std::string_view rest = text.substr(comma + 1);
    motd.href = std::string(rest.substr(0, rest.find(',')));
  }
  _motd = std::move(motd);
}

bool VideoPokerNorvelDataModel::canBuy() const {
  const auto& settings = framework::config::ConfigData::me();
  if (settings.getValue("platform").text() != VideoPokerPlatform::WEB) return true;
  // Only a setting written with no value blocks buying; an unset one does not.
  return !(settings.has("idFacebook") && settings.getValue("idFacebook").isNone());
}

bool VideoPokerNorvelDataModel::isMobile() const {
  return framework::config::ConfigData::me().getValue("platform").text() != VideoPokerPlatform::WEB;
}

platform::base::Status VideoPokerNorvelDataModel::saveToSO(std::string_view key, nlohmann::json value) {
  auto& shared = store();
  shared.set(key, std::move(value));
  return shared.flush();
}

std::optional<nlohmann::json> VideoPokerNorvelDataModel::getFromSO(std::string_view key) const {
  const auto& shared = store();
  if (!shared.has(key)) return std::nullopt;
  return shared.get(key);
}

}  // namespace games::videopokercontainer::model
