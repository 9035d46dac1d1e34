#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/RankingUser.hpp"

namespace games::videopoker::model::entities {

/** A ranking: its entries in the order of the server's array, each with its gap to the leader. */
class RankingUserList {
 public:
  using Entry = std::shared_ptr<RankingUser>;
  /** `unshift` keeps at most this many entries. */
  static constexpr int CAP = 6;

  RankingUserList() = default;
  /**
   * One entry per element of the ranking array, then the gaps. A value that is no array gives an
   * empty list. With a source, each entry with social-network data looks up its picture.
   */
  explicit RankingUserList(const nlohmann::json& ranking, const RankingUser::PictureSource& source = {});

  /** The entry at index (0-based); none past the end. */
  Entry getItemAt(int index) const;
  int length() const { return static_cast<int>(_data.size()); }
  const std::vector<Entry>& data() const { return _data; }

  /**
   * The player's own entry: the last one whose `idFacebook` is the stored "fb_uid" or whose `id` is
   * the stored "tmp_uid" (local store "sovideopokernorvel"); a stored id that is absent or empty
   * matches nothing. None when no entry matches.
   */
  Entry getMyRank() const;

  /**
   * Puts the entry at the head, drops the last entry when the list then holds more than `CAP`, and
   * measures every other entry's gap against the new head. Returns the list.
   */
  RankingUserList& unshift(Entry entry);

 private:
  void fillGaps(std::size_t from);

  std::vector<Entry> _data;
};

}  // namespace games::videopoker::model::entities
