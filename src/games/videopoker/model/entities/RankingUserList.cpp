/*
 * Builds ranking entries from a JSON array, measures each one's distance to the first, and then
 * starts the picture lookups. Entries are held by shared pointers because picture replies come
 * back through a callback that may outlive the list. The player's own entry is found by comparing
 * entries with ids kept in the local store.
 */
#include "games/videopoker/model/entities/RankingUserList.hpp"

#include <algorithm>

#include "games/videopoker/model/entities/LenientNumber.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker::model::entities {

namespace {

// The container's local store, opened by name as every component that shares its keys does.
constexpr const char* SHARED_STORE = "sovideopokernorvel";

// The empty check is needed because std::all_of is true for an empty range.
bool allDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

RankingUser::RankingUser(const nlohmann::json& element)
    : _rankPosition(ServerJson::intOf(element, "rankPosition")),
      _rankValue(ServerJson::intOf(element, "rankValue")),
      _id(ServerJson::intOf(element, "idUser")),
      _nombre(ServerJson::textOf(element, "nombre")) {
  // Without an fbRankData object the picture, social id and friend flag keep their empty defaults,
  // and lookupPicture does nothing for this entry.
  const auto& fb = ServerJson::get(element, "fbRankData");
  if (!fb.is_object()) return;
  _hasFbRankData = true;
  _picture = ServerJson::textOf(fb, "fbPicture");
  _idFacebook = ServerJson::textOf(fb, "idFacebook");
  _isFriend = ServerJson::flagOf(fb, "isFriend");
}

void RankingUser::lookupPicture(const PictureSource& source) {
  // The id becomes part of a request path: only a plain decimal id is sent.
  if (!_hasFbRankData || !source.loader || source.graphUrl.empty() || !allDigits(_idFacebook)) return;
  const std::string url = source.graphUrl + "/" + _idFacebook + "/picture?type=large&redirect=false";
  // The callback holds only a weak pointer, so a pending request neither keeps the entry alive nor
  // touches it after it is destroyed.
  std::weak_ptr<RankingUser> self = weak_from_this();
  source.loader->loadText(url, [self](platform::base::Result<std::string> reply) {
    const auto entry = self.lock();
    if (entry && reply) entry->takeReply(*reply);
  });
}

void RankingUser::takeReply(const std::string& reply) {
  auto parsed = ServerJson::parse(reply);
  if (!parsed) return;
  const auto& data = ServerJson::get(*parsed, "data");
  if (!data.is_object()) return;
  const auto& silhouette = ServerJson::get(data, "is_silhouette");
  // A silhouette is a placeholder, so the picture taken from fbPicture is dropped too and no
  // signal is sent.
  if (silhouette.is_boolean() && silhouette.get<bool>()) {
    _picture.clear();
    return;
  }
  std::string url = ServerJson::textOf(data, "url");
  // A reply without a URL leaves the earlier picture in place, as does one that fails to parse.
  if (url.empty()) return;
  _picture = std::move(url);
  sigPictureReady.dispatch(_picture);
}

RankingUserList::RankingUserList(const nlohmann::json& ranking, const RankingUser::PictureSource& source) {
  if (!ranking.is_array()) return;
  for (const auto& element : ranking) _data.push_back(std::make_shared<RankingUser>(element));
  // Starts at 1 because the leader's gap is already 0 by default.
  fillGaps(1);
  // Lookups start here and not in the entry's constructor, because weak_from_this yields an empty
  // pointer until a shared_ptr owns the entry.
  for (const auto& entry : _data) entry->lookupPicture(source);
}

RankingUserList::Entry RankingUserList::getItemAt(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return _data[static_cast<std::size_t>(index)];
}

RankingUserList::Entry RankingUserList::getMyRank() const {
  const auto& store = platform::store::LocalStore::getLocal(SHARED_STORE);
  const std::string fbUid = ServerJson::toText(store.get("fb_uid"));
  const std::string tmpUid = ServerJson::toText(store.get("tmp_uid"));
  // The loop has no early exit, so a later match replaces an earlier one.
  Entry mine;
  for (const auto& entry : _data) {
    const bool byFacebook = !fbUid.empty() && entry->idFacebook() == fbUid;
    const bool byGuestId = !tmpUid.empty() && std::to_string(entry->id()) == tmpUid;
    if (byFacebook || byGuestId) mine = entry;
  }
  return mine;
}

RankingUserList& RankingUserList::unshift(Entry entry) {
  if (!entry) return *this;
  _data.insert(_data.begin(), std::move(entry));
  // A list of 6 grows to 7 and loses its last entry, returning to 6.
  if (length() > CAP) _data.pop_back();
  fillGaps(1);
  return *this;
}

void RankingUserList::fillGaps(std::size_t from) {
  if (_data.empty()) return;
  const int leader = _data.front()->rankValue();
  for (std::size_t i = from; i < _data.size(); ++i) {
    // Subtracted as doubles, since the difference of two ints can overflow an int. With a leader
    // at 500, an entry at 320 gets -180.
    const double gap = static_cast<double>(_data[i]->rankValue()) - leader;
    _data[i]->setGap(LenientNumber::clampToInt(gap));
  }
}

}  // namespace games::videopoker::model::entities
