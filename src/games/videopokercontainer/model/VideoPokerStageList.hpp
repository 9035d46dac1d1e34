#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/videopokercontainer/model/VideoPokerStage.hpp"

namespace games::videopokercontainer::model {

/**
 * The unlocked stages in list order. Stages are shared: a copy of the list, a lookup's result and
 * the model's current stage all see a star raised in place.
 */
class VideoPokerStageList {
 public:
  using Stage = std::shared_ptr<VideoPokerStage>;

  VideoPokerStageList() = default;
  explicit VideoPokerStageList(const nlohmann::json& items) { fill(items); }

  /**
   * Replaces the content with one new stage per unlocked-stage item, in the array's order (earlier
   * records, with their celebration marks, raised stars and travel prices, are dropped). A value that
   * is no array changes nothing.
   */
  void fill(const nlohmann::json& items);
  void push(Stage stage);

  /** The first stage with that id; none when there is none. */
  Stage getStageById(int id) const;
  /** A new list of the stages in that zone, in list order; none (not an empty list) when there are none. */
  std::optional<VideoPokerStageList> getStagesByZone(int zoneId) const;
  /** The list's last stage; none for an empty list. */
  Stage getLastUnlockedLevel() const;
  /** The last stage whose required level the signed-in user has reached; none when no stage qualifies. */
  Stage getLastPlayableLevel() const;
  /** The same, for a user of that level. */
  Stage getLastPlayableLevel(int userLevel) const;
  /** True when the zone of the last stage holds exactly one stage of the list. */
  bool newZoneUnlocked() const;

  const std::vector<Stage>& items() const { return _items; }
  int length() const { return static_cast<int>(_items.size()); }

 private:
  std::vector<Stage> _items;
};

}  // namespace games::videopokercontainer::model
