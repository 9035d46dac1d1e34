#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "games/videopokercontainer/model/VideoPokerFaseData.hpp"
#include "games/videopokercontainer/model/VideoPokerStageRank.hpp"

namespace games::videopokercontainer::model {

/**
 * One casino of the lobby: its machine's room on the game server, its zone, the level required to
 * play it and its three-star challenge, with the stars the player has earned.
 */
class VideoPokerStage {
 public:
  /** A stage has at most this many challenge stars. */
  static constexpr int MAX_ACHIEVEMENTS = 3;

  /** An empty stage. */
  VideoPokerStage();

  /**
   * Fills the stage from the server's stage object, the stars earned and the last access (0: never
   * entered, so the stage is free to play). `travelPrize` is left as it was. A challenge
   * configuration that is absent or not well-formed reads as one without stars; the latter is logged.
   */
  VideoPokerStage& fill(const nlohmann::json& stage, int stars = 0, double lastAccess = 0);
  /** Counts one more earned star, never past `MAX_ACHIEVEMENTS`. */
  void unlockAchievement();

  /**
   * The stars of an unlocked-stage item: 3 when it has the key `objetivoReto3`, else 2 with
   * `objetivoReto2`, else 1 with `objetivoReto1`, else 0; the keys' values do not matter.
   */
  static int starCount(const nlohmann::json& item);

  int id() const { return _id; }
  const std::string& nombre() const { return _nombre; }
  /** The name of the stage's room on the game server, which is also its room extension's name. */
  const std::string& entensionName() const { return _entensionName; }
  /** The room's id on the game server (`idSfs`). */
  int roomId() const { return _roomId; }
  const VideoPokerFaseData& fase() const { return _fase; }
  /** The level band required to play (`nivelDesbloqueo`). */
  const VideoPokerStageRank& skill() const { return _skill; }
  /** The challenge type; the achievement texts are looked up by it. */
  int tipoReto() const { return _tipoReto; }
  /** The challenge configuration: one `objetivo` element per star, in document order. */
  const pugi::xml_document& retoConfig() const { return *_retoConfig; }
  std::shared_ptr<const pugi::xml_document> retoConfigDocument() const { return _retoConfig; }
  /** The star targets: every `objetivo` element, wherever it stands, first star first. */
  std::vector<pugi::xml_node> getObjetivos() const;
  /** The target of star index (0-based, the number of stars earned before it); empty past the last. */
  pugi::xml_node getObjetivo(int index) const;
  /** Shop item id (catalogue `id`) that unlocks the next stage; -1 when none, 0 when not sent. */
  int unlockItemID() const;
  /** Challenge stars earned, 0 to 3. */
  int unlockedAchievements() const { return _unlockedAchievements; }
  /** The lobby plays the unlock celebration on this stage when it is the player's current one. */
  bool celebrate() const { return _celebrate; }
  void setCelebrate(bool celebrate) { _celebrate = celebrate; }
  /** The travel price; always 0 on a stage that is free to play. */
  int travelPrize() const { return _travelPrize; }
  void setTravelPrize(int prize) { _travelPrize = _freeToPlay ? 0 : prize; }

 private:
  int _id = 0;
  std::string _nombre;
  std::string _entensionName;
  int _roomId = 0;
  VideoPokerFaseData _fase;
  VideoPokerStageRank _skill;
  int _tipoReto = 0;
  std::shared_ptr<const pugi::xml_document> _retoConfig;
  double _unlockItemID = 0;
  int _unlockedAchievements = 0;
  bool _celebrate = false;
  int _travelPrize = 0;
  bool _freeToPlay = false;
};

}  // namespace games::videopokercontainer::model
