#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "framework/facebook/FacebookSession.hpp"
#include "games/videopoker/model/entities/UserData.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusData.hpp"
#include "games/videopokercontainer/model/VideoPokerNotificationList.hpp"
#include "games/videopokercontainer/model/VideoPokerRankData.hpp"
#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/model/VideoPokerStageList.hpp"
#include "platform/base/Result.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace games::videopokercontainer::model {

/**
 * The container's shared state, one for the process: what the server said about the signed-in
 * player and the world, what the running machine reports about its challenge, the screen sizes and
 * the currency, and the device-local store "sovideopokernorvel". It makes no requests and has no
 * signals: the container and the machine write its fields as answers arrive, every screen reads them.
 */
class VideoPokerNorvelDataModel {
 public:
  static constexpr const char* SO_NAME = "sovideopokernorvel";

  /** The message of the day: the image to show and what a click on it does. */
  struct Motd {
    std::string url;
    /** A link to open, or "action:" and an action name ("action:shop" opens the shop). */
    std::string href;
  };

  /** The single instance, created on first use. */
  static VideoPokerNorvelDataModel& me();
  /** Drops the instance; the next `me()` creates a fresh one that reads the store again (tests of a first start). */
  static void reset();

  VideoPokerNorvelDataModel(const VideoPokerNorvelDataModel&) = delete;
  VideoPokerNorvelDataModel& operator=(const VideoPokerNorvelDataModel&) = delete;

  using UserData = games::videopoker::model::entities::UserData;

  const std::shared_ptr<UserData>& userData() const { return _userData; }
  void setUserData(std::shared_ptr<UserData> user) { _userData = std::move(user); }
  /** The social-network session; none while not linked. */
  const std::optional<framework::facebook::FacebookSession>& userFBData() const { return _userFBData; }
  void setUserFBData(std::optional<framework::facebook::FacebookSession> session) { _userFBData = std::move(session); }
  const std::shared_ptr<VideoPokerStageList>& stageData() const { return _stageData; }
  void setStageData(std::shared_ptr<VideoPokerStageList> stages) { _stageData = std::move(stages); }
  const std::shared_ptr<VideoPokerStage>& currentStageData() const { return _currentStageData; }
  void setCurrentStageData(std::shared_ptr<VideoPokerStage> stage) { _currentStageData = std::move(stage); }
  const std::shared_ptr<VideoPokerBonusData>& bonusData() const { return _bonusData; }
  void setBonusData(std::shared_ptr<VideoPokerBonusData> bonus) { _bonusData = std::move(bonus); }
  const std::shared_ptr<VideoPokerRankData>& rankData() const { return _rankData; }
  void setRankData(std::shared_ptr<VideoPokerRankData> promo) { _rankData = std::move(promo); }
  /** Server notifications not yet shown; created empty with the model. */
  VideoPokerNotificationList& pendingNotifications() { return _pendingNotifications; }
  /** The current stage's challenge configuration (its `objetivo` elements); none until a machine sets it. */
  const std::shared_ptr<const pugi::xml_document>& currentAchievementConfig() const {
    return _currentAchievementConfig;
  }
  void setCurrentAchievementConfig(std::shared_ptr<const pugi::xml_document> config) {
    _currentAchievementConfig = std::move(config);
  }
  /** The machine's latest challenge object (`retoActual`, `estadoActualReto`); null when none. */
  nlohmann::json& currentAchievementData() { return _currentAchievementData; }
  void setCurrentAchievementData(nlohmann::json challenge) { _currentAchievementData = std::move(challenge); }

  /** The last lobby map position; none, or the stored value. */
  const std::optional<platform::display::Point>& lastMapPosition() const { return _lastMapPosition; }
  /** Sets and stores the position (as "_lastMapPosition" {x, y}). */
  void setLastMapPosition(platform::display::Point position);
  const std::optional<double>& lastMapZoom() const { return _lastMapZoom; }
  /** Sets and stores the zoom (as "_lastMapZoom"). */
  void setLastMapZoom(double zoom);

  /** The usable screen rectangle; none until a shell sets it. */
  const std::optional<platform::display::Rectangle>& canvasSize() const { return _canvasSize; }
  /** Setting none keeps the previous rectangle. */
  void setCanvasSize(std::optional<platform::display::Rectangle> size) {
    if (size) _canvasSize = size;
  }
  /** The design size to which screens scale and centre their windows. */
  const platform::display::Rectangle& originalSize() const { return _originalSize; }
  /** Setting none keeps the previous rectangle. */
  void setOriginalSize(std::optional<platform::display::Rectangle> size) {
    if (size) _originalSize = *size;
  }
  /** The currency code sent with web purchases. */
  const std::string& currency() const { return _currency; }
  void setCurrency(std::string code) { _currency = std::move(code); }
  const std::optional<Motd>& motd() const { return _motd; }
  void setMotd(std::optional<Motd> motd) { _motd = std::move(motd); }
  /** Sets the message of the day from a text holding the image and the click target separated by a comma. */
  void setMotd(std::string_view text);
  /** The application is in the background (the machine's ranking refresh then slows down). */
  bool appOnBackground() const { return _appOnBackground; }
  void setAppOnBackground(bool background) { _appOnBackground = background; }

  /**
   * Whether the shops offer their packs: true, except on platform "web" while the setting
   * `idFacebook` holds no value. An empty text (not linked) or any other text gives true.
   */
  bool canBuy() const;
  /** False on platform "web", true on every other platform. */
  bool isMobile() const;

  /** Stores the value under the key in "sovideopokernorvel" and writes the store to the device at once. */
  platform::base::Status saveToSO(std::string_view key, nlohmann::json value);
  /** The value stored under the key; none when the key is absent. */
  std::optional<nlohmann::json> getFromSO(std::string_view key) const;

 private:
  VideoPokerNorvelDataModel();

  std::shared_ptr<UserData> _userData;
  std::optional<framework::facebook::FacebookSession> _userFBData;
  std::shared_ptr<VideoPokerStageList> _stageData;
  std::shared_ptr<VideoPokerStage> _currentStageData;
  std::shared_ptr<VideoPokerBonusData> _bonusData;
  std::shared_ptr<VideoPokerRankData> _rankData;
  VideoPokerNotificationList _pendingNotifications;
  std::shared_ptr<const pugi::xml_document> _currentAchievementConfig;
  nlohmann::json _currentAchievementData;
  std::optional<platform::display::Point> _lastMapPosition;
  std::optional<double> _lastMapZoom;
  std::optional<platform::display::Rectangle> _canvasSize;
  platform::display::Rectangle _originalSize{0, 0, 1024, 768};
  std::string _currency = "EUR";
  std::optional<Motd> _motd;
  bool _appOnBackground = false;
};

}  // namespace games::videopokercontainer::model
