/*
 * Builds the player's stages from the server's JSON and answers questions about them.
 * VideoPokerStageList::fill() makes one stage per item, taking its stars from the keys present and
 * its free-to-play state from the last access time. The list keeps the order of the items, and the
 * searches for the last unlocked stage, the last playable stage and a new zone rely on it. Stages
 * are held by shared pointers, so a zone's list refers to the same stages as the full one.
 */
#include <algorithm>

#include "framework/tools/output.hpp"
#include "games/videopoker/model/entities/LenientNumber.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/VideoPokerStageList.hpp"

namespace games::videopokercontainer::model {

using games::videopoker::model::entities::ServerJson;
using games::videopoker::model::entities::ServerXml;
using nlohmann::json;

void VideoPokerFaseData::fill(const json& fase) {
  _id = ServerJson::intOf(fase, "idFase");
  _nombre = ServerJson::textOf(fase, "nombre");
}

void VideoPokerStageRank::fill(const json& band) {
  _nivel = ServerJson::intOf(band, "nivel");
  _puntosDesde = ServerJson::intOf(band, "puntosDesde");
  _puntosHasta = ServerJson::intOf(band, "puntosHasta");
}

// Starts with an empty document, so getObjetivos() can dereference it before the first fill().
VideoPokerStage::VideoPokerStage() : _retoConfig(ServerXml::emptyDocument()) {}

VideoPokerStage& VideoPokerStage::fill(const json& stage, int stars, double lastAccess) {
  _id = ServerJson::intOf(stage, "idStage");
  _nombre = ServerJson::textOf(stage, "nombre");
  _entensionName = ServerJson::textOf(stage, "extensionName");
  _roomId = ServerJson::intOf(stage, "idSfs");
  _tipoReto = ServerJson::intOf(stage, "tipoReto");
  _unlockItemID = ServerJson::realOf(stage, "idPack2UnlockNextStage");
  _fase.fill(ServerJson::get(stage, "fase"));
  _skill.fill(ServerJson::get(stage, "nivelDesbloqueo"));

  // Reset first, so a stage filled again with an empty or unreadable configuration does not keep
  // its former targets.
  _retoConfig = ServerXml::emptyDocument();
  const std::string config = ServerJson::textOf(stage, "retoConfig");
  if (!config.empty()) {
    auto parsed = ServerXml::parse(config);
    if (parsed) {
      _retoConfig = std::move(*parsed);
    } else {
      framework::tools::output("VideoPokerStage: the challenge configuration of stage " + std::to_string(_id) +
                               " is unreadable (" + parsed.error().message + "); it shows no stars");
    }
  }

  _unlockedAchievements = std::clamp(stars, 0, MAX_ACHIEVEMENTS);
  // A last access of exactly 0 marks the stage as free to play.
  _freeToPlay = lastAccess == 0;
  _celebrate = false;
  return *this;
}

void VideoPokerStage::unlockAchievement() {
  // The container counts a star for every "show-achievement" alert it hears; a stage has three.
  _unlockedAchievements = std::min(_unlockedAchievements + 1, MAX_ACHIEVEMENTS);
}

// The highest key present decides: an item with "objetivoReto3" has 3 stars, whether or not the
// lower keys are there.
int VideoPokerStage::starCount(const json& item) {
  if (ServerJson::has(item, "objetivoReto3")) return 3;
  if (ServerJson::has(item, "objetivoReto2")) return 2;
  if (ServerJson::has(item, "objetivoReto1")) return 1;
  return 0;
}

// The nodes are handles into the stage's document, so do not keep them beyond the next fill(),
// which replaces it.
std::vector<pugi::xml_node> VideoPokerStage::getObjetivos() const {
  return ServerXml::descendants(*_retoConfig, "objetivo");
}

pugi::xml_node VideoPokerStage::getObjetivo(int index) const {
  const auto targets = getObjetivos();
  // An index out of range gives an empty node, which tests as false.
  if (index < 0 || index >= static_cast<int>(targets.size())) return {};
  return targets[static_cast<std::size_t>(index)];
}

int VideoPokerStage::unlockItemID() const {
  return games::videopoker::model::entities::LenientNumber::clampToInt(_unlockItemID);
}

void VideoPokerStageList::fill(const json& items) {
  // Anything but an array leaves the present list alone, while an empty array clears it.
  if (!items.is_array()) return;
  _items.clear();
  for (const auto& item : items) {
    auto stage = std::make_shared<VideoPokerStage>();
    stage->fill(ServerJson::get(item, "stage"), VideoPokerStage::starCount(item),
                ServerJson::realOf(item, "fechaUltimoAcceso"));
    _items.push_back(std::move(stage));
  }
}

void VideoPokerStageList::push(Stage stage) {
  // Null stages are dropped, because the searches below dereference each entry unchecked.
  if (stage) _items.push_back(std::move(stage));
}

VideoPokerStageList::Stage VideoPokerStageList::getStageById(int id) const {
  // If an id occurs twice, the earlier stage is returned.
  for (const auto& stage : _items)
    if (stage->id() == id) return stage;
  return nullptr;
}

std::optional<VideoPokerStageList> VideoPokerStageList::getStagesByZone(int zoneId) const {
  VideoPokerStageList zone;
  for (const auto& stage : _items)
    if (stage->fase().id() == zoneId) zone._items.push_back(stage);
  // A zone without stages yields no value rather than an empty list.
  if (zone._items.empty()) return std::nullopt;
  return zone;
}

VideoPokerStageList::Stage VideoPokerStageList::getLastUnlockedLevel() const {
  return _items.empty() ? nullptr : _items.back();
}

VideoPokerStageList::Stage VideoPokerStageList::getLastPlayableLevel() const {
  const auto& user = VideoPokerNorvelDataModel::me().userData();
  const auto& level = user ? user->userState().nivelExperiencia() : std::nullopt;
  // Without a user or an experience level the search uses level 0.
  return getLastPlayableLevel(level ? level->nivel : 0);
}

VideoPokerStageList::Stage VideoPokerStageList::getLastPlayableLevel(int userLevel) const {
  // Searches from the back: with required levels 1, 5 and 10, a user of level 7 gets the second
  // stage.
  for (auto it = _items.rbegin(); it != _items.rend(); ++it)
    if ((*it)->skill().nivel() <= userLevel) return *it;
  return nullptr;
}

bool VideoPokerStageList::newZoneUnlocked() const {
  if (_items.empty()) return false;
  const int zone = _items.back()->fase().id();
  // The last stage's zone is new while that stage is its only one: zones 1, 1, 2 give true, 1, 1,
  // 2, 2 give false.
  return std::count_if(_items.begin(), _items.end(), [zone](const Stage& s) { return s->fase().id() == zone; }) == 1;
}

}  // namespace games::videopokercontainer::model
