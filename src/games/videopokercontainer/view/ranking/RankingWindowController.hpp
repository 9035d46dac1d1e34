#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/view/ranking/RankingEntry.hpp"
#include "games/videopokercontainer/view/ranking/RankingPicture.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::ranking {

/**
 * The ranking window. Its list page shows the eight ranking kinds and the current prize competition;
 * a click on a kind asks the server for that ranking ("getRanking") and shows it on the ranking page:
 * a podium of the first three and rows for places 4 to 8. Back returns to the list, close ends the
 * window with `sigClose`, and the social button starts the social login while the player is not linked.
 *
 * While a ranking is asked for, its kind spins and no kind takes clicks. Only the "getRanking" answer
 * ends the wait; an error answer, or a request the proxy could not send, stops the spinner and makes
 * the kinds clickable again (the error itself is shown by the controller).
 */
class RankingWindowController final : public windows::AbstractWindow, public windows::IAbstractWindow {
 public:
  using List = games::videopoker::model::entities::RankingUserList;
  static constexpr const char* SYMBOL = "RankingWindowUI";
  static constexpr const char* TXT_OBJECTIVE = "txtObjective";
  static constexpr const char* MC_OBJECTIVE_BG = "mcObjectiveBG";
  static constexpr const char* BTN_BACK = "btnBack";
  static constexpr const char* BTN_CLOSE = "btnClose";
  static constexpr const char* BTN_FACEBOOK = "btnFacebook";
  static constexpr const char* MC_TITLE = "mcTitle";
  static constexpr const char* TXT_TITLE = "mcTitle/txtTitle";
  static constexpr const char* MC_RANK_ICO = "mcTitle/mcRankIco";
  static constexpr const char* MC_PODIUM = "mcPodium";
  static constexpr platform::assets::ChildSpec LIST_CHILDREN[] = {
      {TXT_OBJECTIVE, platform::assets::ChildKind::Text},
      {MC_OBJECTIVE_BG, platform::assets::ChildKind::Any},
      {BTN_BACK, platform::assets::ChildKind::Sprite},
      {BTN_CLOSE, platform::assets::ChildKind::Sprite},
      {BTN_FACEBOOK, platform::assets::ChildKind::Sprite},
#define VP_RANK_ITEM(k)                                                                                              \
  {"rankItem" #k, platform::assets::ChildKind::Sprite}, {"rankItem" #k "/label", platform::assets::ChildKind::Text}, \
      {"rankItem" #k "/loading", platform::assets::ChildKind::Clip},                                                 \
      {"rankItem" #k "/currentAchievement", platform::assets::ChildKind::Any}
      VP_RANK_ITEM(1),
      VP_RANK_ITEM(2),
      VP_RANK_ITEM(3),
      VP_RANK_ITEM(4),
      VP_RANK_ITEM(5),
      VP_RANK_ITEM(6),
      VP_RANK_ITEM(7),
      VP_RANK_ITEM(8),
#undef VP_RANK_ITEM
  };
  static constexpr platform::assets::ScreenSpec LIST_PAGE{"RankingWindowController", SYMBOL, LIST_CHILDREN};
  static constexpr platform::assets::ChildSpec RANK_CHILDREN[] = {
      {MC_TITLE, platform::assets::ChildKind::Sprite},
      {TXT_TITLE, platform::assets::ChildKind::Text},
      {MC_RANK_ICO, platform::assets::ChildKind::Clip},
      {MC_PODIUM, platform::assets::ChildKind::Sprite},
#define VP_PODIUM(p)                                               \
  {"mcPodium/txtName" #p, platform::assets::ChildKind::Text},      \
      {"mcPodium/txtValue" #p, platform::assets::ChildKind::Text}, \
      {"mcPodium/imageLoader" #p, platform::assets::ChildKind::Sprite, true}
      VP_PODIUM(1),
      VP_PODIUM(2),
      VP_PODIUM(3),
#undef VP_PODIUM
      {"userRankItem4", platform::assets::ChildKind::Sprite, false, &RankingEntry::SCREEN},
      {"userRankItem5", platform::assets::ChildKind::Sprite, false, &RankingEntry::SCREEN},
      {"userRankItem6", platform::assets::ChildKind::Sprite, false, &RankingEntry::SCREEN},
      {"userRankItem7", platform::assets::ChildKind::Sprite, false, &RankingEntry::SCREEN},
      {"userRankItem8", platform::assets::ChildKind::Sprite, false, &RankingEntry::SCREEN},
  };
  static constexpr platform::assets::ScreenSpec RANK_PAGE{"RankingWindowController (ranking page)", SYMBOL,
                                                          RANK_CHILDREN};

  static constexpr int TOTAL_RANKS = 8;
  static constexpr double OBJECTIVE_WIDTH = 725, OBJECTIVE_WIDTH_WITHOUT_SOCIAL = 855;
  static constexpr double TITLE_TOP = -310;
  /** The box a row's picture covers. */
  static constexpr platform::display::Rectangle ROW_PICTURE_BOX{0, 0, 81, 52};
  static constexpr const char* SOCIAL_LOGIN = "login-with-facebook";

  struct Services {
    controller::IHudController& controller;
    const platform::assets::AssetLibrary& library;
    platform::tween::Tweener& tweener;
    platform::net::Loader* loader = nullptr;
  };

  explicit RankingWindowController(Services services);
  ~RankingWindowController() override;

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<windows::AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }

  /** Shows a "getRanking" answer on the ranking page. */
  void showRank(const List& ranking);
  /** Ends the window's wait and reports the page view of the map. */
  void dispose();

  /** The kind chosen last; -1 before the first. */
  int currentKind() const { return _currentKind; }
  bool waiting() const { return _wait != 0; }
  const std::shared_ptr<platform::display::MovieClip>& clip() const { return _clip; }
  /** The list page's kind item (1 to 8); none on the ranking page. */
  std::shared_ptr<platform::display::Sprite> kindItem(int kind) const;
  const std::shared_ptr<platform::display::Sprite>& backButton() const { return _btnBack; }
  const std::shared_ptr<platform::display::Sprite>& closeButton() const { return _btnClose; }
  const std::shared_ptr<platform::display::Sprite>& facebookButton() const { return _btnFacebook; }
  const std::shared_ptr<platform::display::TextField>& objective() const { return _txtObjective; }
  /** The rows of places 4 to 8 on the ranking page. */
  const std::vector<std::unique_ptr<RankingEntry>>& rows() const { return _rows; }

 private:
  void createButtons();
  void showObjective();
  void choose(int kind);
  void onAnswer(const model::serverconn::ZoneResponse* response);
  void setKindsClickable(bool clickable);
  void showPodium(const List& ranking);
  std::string unitOf(int kind) const;
  int promotionKind() const;
  std::string text(const std::string& key) const;

  Services _services;
  std::shared_ptr<platform::display::MovieClip> _clip;
  std::shared_ptr<platform::display::TextField> _txtObjective;
  std::shared_ptr<platform::display::DisplayObject> _mcObjectiveBG;
  std::shared_ptr<platform::display::Sprite> _btnBack, _btnClose, _btnFacebook;
  std::array<std::shared_ptr<platform::display::Sprite>, TOTAL_RANKS> _items;
  std::vector<std::unique_ptr<RankingEntry>> _rows;
  std::vector<std::unique_ptr<RankingPicture>> _podiumPictures;
  double _objectiveWidth = OBJECTIVE_WIDTH;
  int _currentKind = -1;
  controller::IHudController::Proxy::WaitId _wait = 0;
  bool _disposed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::ranking
