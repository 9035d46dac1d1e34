/*
 * Fills the guide's drawn screen from the pay table and reacts to clicks in its list. The
 * constructor binds the named children and hides the window; show() stores the request, and
 * build() runs once there is a stage. From then on choose() drives both halves of the window:
 * mark() colours the list and showPrize() writes the texts and lays out the example cards. The
 * prizes read by build() are kept in `_prizes`, and list positions index into that vector, not
 * into prize ids.
 */
#include "games/videopoker/view/guide/VideoPokerGuide.hpp"

#include <string>

#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopoker::view::guide {

using model::serverdata::TableData;
using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::Sprite;
using platform::display::TextField;

// Looks the id up in a fixed table built on the first call and returns a copy of the hand. Hands
// may be shorter than the five holders: prize 1 has two cards, prize 4 has three.
std::optional<std::vector<int>> VideoPokerGuide::exampleHand(int prizeId) {
  static const std::map<int, std::vector<int>> hands{
      {1, {10, 49}},
      {2, {35, 48}},
      {3, {16, 29, 12, 51}},
      {4, {33, 7, 46}},
      {5, {45, 7, 21, 35, 49}},
      {6, {2, 8, 12, 5, 11}},
      {7, {17, 4, 30, 12, 51}},
      {8, {1, 14, 27, 40}},
      {9, {20, 21, 22, 23, 24}},
      {10, {9, 10, 11, 12, 0}},
      {11, {11, 24, 37, 50}},
      {12, {3, 16, 29, 42}},
      {13, {1, 14, 27, 40}},
      {14, {2, 15, 28, 41, 13}},
      {15, {40, 27, 14, 1, 25}},
      {16, {16, 3, 42, 29, 1}},
      {17, {27, 40, 1, 14, 3}},
  };
  if (auto it = hands.find(prizeId); it != hands.end()) return it->second;
  return std::nullopt;
}

VideoPokerGuide::VideoPokerGuide(const platform::assets::AssetLibrary& library) : _asset(library.create(SYMBOL)) {
  addChild(_asset);
  const platform::assets::ScreenBinding bind(SCREEN, *_asset);
  _btnClose = bind.child<Sprite>("btnClose");
  for (int i = 0; i < ENTRIES; ++i) {
    // Child names count from 1 and the arrays from 0, so `_entries[0]` is "txtCombi1" and
    // `_labels[0]` its nested "txtCombi1/label".
    const std::string entry = "txtCombi" + std::to_string(i + 1);
    _entries[i] = bind.child<Sprite>(entry);
    _labels[i] = bind.child<TextField>(entry + "/label");
  }
  for (int i = 0; i < HOLDERS; ++i) {
    _holders[i] = bind.child<Sprite>("card" + std::to_string(i + 1));
    _reverses[i] = bind.child<DisplayObject>("reverse" + std::to_string(i + 1));
  }
  _selectedTitle = bind.child<TextField>("selectedTitle");
  _selectedDesc = bind.child<TextField>("selectedDesc");
  _txtInfo = bind.child<TextField>("txtInfo");
  _txtTitle = bind.child<TextField>("txtTitle");
  setVisible(false);
}

// The click handler given to Buttonize in build() captures a bare `this`, so the button is
// withdrawn before the guide goes. This also runs for a guide that was destroyed without being
// built.
VideoPokerGuide::~VideoPokerGuide() { framework::buttons::Buttonize::me().remove(_btnClose); }

void VideoPokerGuide::show(int prizeId, const cards::VideoPokerCardShapes* cards) {
  _prizeId = prizeId;
  _cards = cards;
  _showing = true;
  // Either path leads to build(): directly when already on the stage, otherwise through a listener
  // that removes itself on arrival.
  if (stage())
    build();
  else
    addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerGuide::onAddedToStage);
}

void VideoPokerGuide::onAddedToStage(Event&) {
  removeEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerGuide::onAddedToStage);
  if (_showing) build();
}

void VideoPokerGuide::build() {
  // Building twice would append the prizes again and add a second click listener to each entry. A
  // later show() therefore replaces the stored id and cards without redrawing.
  if (_built) return;
  _built = true;
  setVisible(true);
  framework::buttons::Buttonize::me().create(_btnClose, [this](platform::display::MouseEvent&) { close(); });

  for (const auto& premio : TableData::getPrizeData()) _prizes.emplace_back(premio);
  for (int i = 0; i < ENTRIES; ++i) {
    auto& entry = *_entries[i];
    const bool used = i < static_cast<int>(_prizes.size());
    entry.setVisible(used);  // an entry the pay table leaves empty would show the drawing's own text
    if (!used) continue;
    entry.setButtonMode(true);
    entry.setUseHandCursor(true);
    // The label inside must not take the mouse itself, so that the entry acts as one button.
    entry.setMouseChildren(false);
    _labels[i]->setText(_prizes[static_cast<std::size_t>(i)].name);
    entry.addEventListener(platform::display::MouseEvent::CLICK, [this, i](Event&) { choose(i); });
    // Compares prize ids, while choose() takes the list position. An id of 7 in the third entry
    // leads to choose(2).
    if (_prizes[static_cast<std::size_t>(i)].id == _prizeId) choose(i);
  }
  if (_prizeId <= 0) {
    // mark() is called directly because choose(0) returns early on an empty pay table and would
    // leave nothing marked.
    mark(0);
    if (!_prizes.empty()) {
      showPrize(_prizes.front());
    } else {
      _selectedTitle->setText("");
      _selectedDesc->setText("");
    }
  }
  _txtInfo->setHtmlText(TableData::getInstructions());
  _txtTitle->setText(framework::language::LangParser::me().getString(TITLE_KEY));
  setCacheAsBitmap(true);
}

void VideoPokerGuide::choose(int index) {
  // Checked against the prizes actually loaded, so before build() every index is refused.
  if (index < 0 || index >= static_cast<int>(_prizes.size())) return;
  mark(index);
  showPrize(_prizes[static_cast<std::size_t>(index)]);
}

void VideoPokerGuide::mark(int index) {
  _marked = index;
  // Repaints all the labels, which clears the previous mark without having to remember it.
  for (int i = 0; i < ENTRIES; ++i) _labels[i]->setTextColor(i == index ? MARKED_COLOR : ENTRY_COLOR);
}

// Writes the prize's texts, then deals its example from the left. For prize 4, with {33, 7, 46},
// the first three holders get faces, the last two are emptied, and the loop at the end shows
// reverses 4 and 5.
void VideoPokerGuide::showPrize(const model::serverdata::PrizeEntry& prize) {
  _selectedTitle->setText(prize.name);
  _selectedDesc->setText(prize.desc);
  const auto hand = exampleHand(prize.id);
  if (!hand) return;
  for (std::size_t i = 0; i < _holders.size(); ++i) {
    auto& holder = *_holders[i];
    holder.removeChildren();  // the new example replaces the last one rather than piling onto it
    if (i >= hand->size() || !_cards) continue;
    auto image = _cards->getCard((*hand)[i]);
    if (!image) continue;
    auto picture = std::make_shared<platform::display::Bitmap>(image, true);
    picture->setScaleX(CARD_SCALE_X);
    picture->setScaleY(CARD_SCALE_Y);
    holder.addChild(picture);
  }
  for (int i = 0; i < HOLDERS; ++i) _reverses[i]->setVisible(i >= static_cast<int>(hand->size()));
}

// A hidden reverse alone does not prove a face: a card without an image leaves its holder empty
// while the reverse is hidden, so the holder's children are checked too.
int VideoPokerGuide::facesShown() const {
  int shown = 0;
  for (int i = 0; i < HOLDERS; ++i)
    if (!_reverses[i]->visible() && _holders[i]->numChildren() > 0) ++shown;
  return shown;
}

// Announces the wish to close and nothing more; the window stays where it is until a listener
// acts.
void VideoPokerGuide::close() {
  Event closed(CLOSE);
  dispatchEvent(closed);
}

}  // namespace games::videopoker::view::guide
