#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "games/videopoker/model/serverdata/PrizeEntry.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopoker::view::guide {

/**
 * The guide window over a new `VideoPokerGuideUI`: the list of the pay table's prizes, and for the
 * chosen one its name, its description and an example hand drawn with the machine's card images,
 * beside the pay table's instructions. It builds itself from the pay table in force when it arrives
 * on the stage after `show()`; a click on a prize of the list chooses it. The close button
 * dispatches `CLOSE`.
 *
 * List entries the pay table does not fill are hidden, and each example replaces the one before it.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerGuide : public platform::display::Sprite {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* SYMBOL = "VideoPokerGuideUI";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* TITLE_KEY = "IDS_GAME_GUIDE";
  static constexpr int ENTRIES = 13;
  static constexpr int HOLDERS = 5;
  static constexpr std::uint32_t MARKED_COLOR = 0xFFFF00;
  static constexpr std::uint32_t ENTRY_COLOR = 0xFFFFFF;
  static constexpr double CARD_SCALE_X = 0.912;
  static constexpr double CARD_SCALE_Y = 0.874;
  static constexpr ChildSpec CHILDREN[] = {
      {"btnClose", ChildKind::Sprite},       {"selectedTitle", ChildKind::Text},
      {"selectedDesc", ChildKind::Text},     {"txtInfo", ChildKind::Text},
      {"txtTitle", ChildKind::Text},         {"txtCombi1", ChildKind::Sprite},
      {"txtCombi1/label", ChildKind::Text},  {"txtCombi2", ChildKind::Sprite},
      {"txtCombi2/label", ChildKind::Text},  {"txtCombi3", ChildKind::Sprite},
      {"txtCombi3/label", ChildKind::Text},  {"txtCombi4", ChildKind::Sprite},
      {"txtCombi4/label", ChildKind::Text},  {"txtCombi5", ChildKind::Sprite},
      {"txtCombi5/label", ChildKind::Text},  {"txtCombi6", ChildKind::Sprite},
      {"txtCombi6/label", ChildKind::Text},  {"txtCombi7", ChildKind::Sprite},
      {"txtCombi7/label", ChildKind::Text},  {"txtCombi8", ChildKind::Sprite},
      {"txtCombi8/label", ChildKind::Text},  {"txtCombi9", ChildKind::Sprite},
      {"txtCombi9/label", ChildKind::Text},  {"txtCombi10", ChildKind::Sprite},
      {"txtCombi10/label", ChildKind::Text}, {"txtCombi11", ChildKind::Sprite},
      {"txtCombi11/label", ChildKind::Text}, {"txtCombi12", ChildKind::Sprite},
      {"txtCombi12/label", ChildKind::Text}, {"txtCombi13", ChildKind::Sprite},
      {"txtCombi13/label", ChildKind::Text}, {"card1", ChildKind::Sprite},
      {"card2", ChildKind::Sprite},          {"card3", ChildKind::Sprite},
      {"card4", ChildKind::Sprite},          {"card5", ChildKind::Sprite},
      {"reverse1", ChildKind::Any},          {"reverse2", ChildKind::Any},
      {"reverse3", ChildKind::Any},          {"reverse4", ChildKind::Any},
      {"reverse5", ChildKind::Any},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerGuide", SYMBOL, CHILDREN};

  /** The example hand of a prize id (card codes, shown left to right), or none. */
  static std::optional<std::vector<int>> exampleHand(int prizeId);

  explicit VideoPokerGuide(const platform::assets::AssetLibrary& library);
  ~VideoPokerGuide() override;

  /** Remembers the prize to choose (0 or less: the first) and the card images; builds on the stage. */
  void show(int prizeId, const cards::VideoPokerCardShapes* cards);

  /** Chooses the prize of list entry `index` (0-based): marks it and shows it. */
  void choose(int index);

  /** The marked list entry (0-based), or -1. */
  int marked() const { return _marked; }
  /** How many holders show a face. */
  int facesShown() const;
  const std::shared_ptr<platform::display::Sprite>& asset() const { return _asset; }
  const std::shared_ptr<platform::display::Sprite>& entry(int index) const { return _entries.at(index); }
  const std::shared_ptr<platform::display::Sprite>& holder(int index) const { return _holders.at(index); }
  const platform::display::DisplayObjectPtr& reverse(int index) const { return _reverses.at(index); }
  const std::shared_ptr<platform::display::TextField>& selectedTitle() const { return _selectedTitle; }
  const std::shared_ptr<platform::display::TextField>& selectedDesc() const { return _selectedDesc; }
  const std::shared_ptr<platform::display::Sprite>& closeButton() const { return _btnClose; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void build();
  void mark(int index);
  void showPrize(const model::serverdata::PrizeEntry& prize);
  void close();

  std::shared_ptr<platform::display::Sprite> _asset;
  std::shared_ptr<platform::display::Sprite> _btnClose;
  std::array<std::shared_ptr<platform::display::Sprite>, ENTRIES> _entries;
  std::array<std::shared_ptr<platform::display::TextField>, ENTRIES> _labels;
  std::array<std::shared_ptr<platform::display::Sprite>, HOLDERS> _holders;
  std::array<platform::display::DisplayObjectPtr, HOLDERS> _reverses;
  std::shared_ptr<platform::display::TextField> _selectedTitle;
  std::shared_ptr<platform::display::TextField> _selectedDesc;
  std::shared_ptr<platform::display::TextField> _txtInfo;
  std::shared_ptr<platform::display::TextField> _txtTitle;
  std::vector<model::serverdata::PrizeEntry> _prizes;
  const cards::VideoPokerCardShapes* _cards = nullptr;
  int _prizeId = 0;
  int _marked = -1;
  bool _showing = false;
  bool _built = false;
};

}  // namespace games::videopoker::view::guide
