/*
 * Runs a window with two pages on one clip: a list of ranking kinds and the ranking of the chosen
 * kind. A click goes to `choose()`, which sends the request and locks the list; `onAnswer()` then
 * either opens the ranking page or unlocks the list. `_wait` marks a request in progress,
 * `_currentKind` links the request to the page drawn from its answer, and `_items` is filled only
 * while the list page is up. The back button returns through `createButtons()`, which rebuilds the
 * list.
 */
#include "games/videopokercontainer/view/ranking/RankingWindowController.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/base/Text.hpp"

namespace games::videopokercontainer::view::ranking {

using framework::buttons::Buttonize;
using model::VideoPokerNorvelDataModel;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

namespace {

// The two pages are frames of the same clip, so each page's children are bound after the jump to
// its frame.
constexpr int LIST_FRAME = 1, RANK_FRAME = 2;

/** The name up to its first blank. */
std::string firstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

}  // namespace

RankingWindowController::RankingWindowController(Services services)
    : AbstractWindow(services.library.create<MovieClip>(SYMBOL)), _services(services) {
  _clip = std::static_pointer_cast<MovieClip>(AbstractWindow::view());
  _clip->gotoAndStop(LIST_FRAME);
  const platform::assets::ScreenBinding bind(LIST_PAGE, *_clip);
  _txtObjective = bind.child<TextField>(TXT_OBJECTIVE);
  _mcObjectiveBG = bind.child<platform::display::DisplayObject>(MC_OBJECTIVE_BG);
  _btnBack = bind.child<Sprite>(BTN_BACK);
  _btnClose = bind.child<Sprite>(BTN_CLOSE);
  _btnFacebook = bind.child<Sprite>(BTN_FACEBOOK);

  auto& buttons = Buttonize::me();
  buttons.createSimple(
      _btnBack, [this](platform::display::MouseEvent&) { createButtons(); }, text("IDS_BACK"));
  // The wait is cancelled before the signal goes out, so whatever a listener does with the window,
  // no answer is still expected.
  buttons.createSimple(_btnClose, [this](platform::display::MouseEvent&) {
    dispose();
    AbstractWindow::sigClose().dispatch(*this);
  });
  // The login button is offered only while there is no social user data. Otherwise it is hidden
  // and the objective text gets another width, which has to be set before `createButtons()` below
  // lays that text out.
  if (!VideoPokerNorvelDataModel::me().userFBData()) {
    buttons.createSimple(_btnFacebook,
                         [this](platform::display::MouseEvent&) { _services.controller.onLoginOption(SOCIAL_LOGIN); });
  } else {
    _btnFacebook->setVisible(false);
    _objectiveWidth = OBJECTIVE_WIDTH_WITHOUT_SOCIAL;
  }
  createButtons();
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackPage("RankingWindow");
}

// The controller may be gone already: a wait still out finds the window gone and does nothing.
RankingWindowController::~RankingWindowController() { *_alive = false; }

// ---- the list page ------------------------------------------------------------------------------

void RankingWindowController::createButtons() {
  // Dropping the rows and podium pictures also cancels their unfinished picture loads, before the
  // frame that holds their clips is left.
  _rows.clear();
  _podiumPictures.clear();
  _clip->gotoAndStop(LIST_FRAME);
  _btnBack->setVisible(false);
  // Another kind's page hid the competition text; the list always shows it.
  _txtObjective->setVisible(true);
  _mcObjectiveBG->setVisible(true);
  showObjective();
  const platform::assets::ScreenBinding bind(LIST_PAGE, *_clip);
  // This is 0 without a usable promotion, and as kinds start at 1 no item is then highlighted.
  const int current = promotionKind();
  for (int kind = 1; kind <= TOTAL_RANKS; ++kind) {
    const std::string name = "rankItem" + std::to_string(kind);
    auto item = bind.child<Sprite>(name);
    bind.child<TextField>(name + "/label")->setText(text("RANK_TYPE_" + std::to_string(kind)));
    auto loading = bind.child<MovieClip>(name + "/loading");
    loading->stop();
    loading->setVisible(false);
    bind.child<platform::display::DisplayObject>(name + "/currentAchievement")->setAlpha(kind == current ? 1 : 0);
    _items[kind - 1] = std::move(item);
  }
  setKindsClickable(true);
}

// Writes the promotion's sentence, or empties the text when there is no promotion. Visibility is
// left to the callers, so the text may be set while hidden.
void RankingWindowController::showObjective() {
  const auto& promo = VideoPokerNorvelDataModel::me().rankData();
  _txtObjective->setWidth(_objectiveWidth);
  if (!promo) return _txtObjective->setText("");
  // The sentence ends with the prize: the challenges' "hands to win:" after it read as a broken sentence.
  _txtObjective->setText(text("RANK_TYPE_DESC_" + promo->type()) + " " + text("IDS_DATE_BEFORE") + " " +
                         promo->dueDate() + " " + text("IDS_AND_WIN") + " " + promo->ammount());
}

// Handlers are removed before new ones are added, so repeated calls with true leave a single
// handler on each item. Empty slots are skipped, which lets it run when no list is up.
void RankingWindowController::setKindsClickable(bool clickable) {
  auto& buttons = Buttonize::me();
  for (int kind = 1; kind <= TOTAL_RANKS; ++kind) {
    const auto& item = _items[kind - 1];
    if (!item) continue;
    buttons.removeSimple(item);
    if (clickable) buttons.createSimple(item, [this, kind](platform::display::MouseEvent&) { choose(kind); });
  }
}

// Gives null for a kind out of range and on the ranking page, where the items have been released.
std::shared_ptr<Sprite> RankingWindowController::kindItem(int kind) const {
  if (kind < 1 || kind > TOTAL_RANKS || _clip->currentFrame() != LIST_FRAME) return nullptr;
  return _items[kind - 1];
}

// ---- asking for a ranking -----------------------------------------------------------------------

void RankingWindowController::choose(int kind) {
  // A second choice is refused while an answer is awaited, and any choice is refused once the
  // window is disposed.
  if (_wait || _disposed) return;
  const auto& item = _items[kind - 1];
  if (auto loading = platform::assets::child<MovieClip>(item, "loading")) {
    loading->setVisible(true);
    loading->play();
  }
  setKindsClickable(false);
  _currentKind = kind;
  auto& proxy = _services.controller.conn();
  // The wait is registered before the message is sent, so even an immediate answer finds its
  // receiver.
  _wait = proxy.awaitResponse(
      "getRanking",
      [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse* response) {
        if (!alive.expired()) onAnswer(response);
      },
      this);
  proxy.sendMessage("getRanking", {std::to_string(kind), "2", "0"});
}

void RankingWindowController::onAnswer(const model::serverconn::ZoneResponse* response) {
  // Cleared first, so that a new choice is possible whichever way the answer turns out.
  _wait = 0;
  // A null response and a response holding something other than a list both end up as null here.
  const auto* ranking = response ? std::get_if<List>(response) : nullptr;
  if (ranking) return showRank(*ranking);
  // No ranking came (an error answer, or the request could not go out): the kinds take clicks again.
  if (_clip->currentFrame() != LIST_FRAME || _currentKind < 1) return;
  if (auto loading = platform::assets::child<MovieClip>(_items[_currentKind - 1], "loading")) {
    loading->stop();
    loading->setVisible(false);
  }
  setKindsClickable(true);
}

// ---- the ranking page ---------------------------------------------------------------------------

void RankingWindowController::showRank(const List& ranking) {
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported())
    analytics.trackEvent({framework::config::ConfigData::me().getValue("username"),
                          framework::config::ConfigValue("RankingWindow"),
                          framework::config::ConfigValue("Show Rank - " + std::to_string(_currentKind))});
  // The handlers come off while `_items` still holds the sprites; once the array is emptied they
  // could no longer be reached.
  setKindsClickable(false);
  _items = {};
  _clip->gotoAndStop(RANK_FRAME);
  const platform::assets::ScreenBinding bind(RANK_PAGE, *_clip);
  bind.child<MovieClip>(MC_RANK_ICO)->gotoAndStop(_currentKind);
  // The objective describes the promotion's kind only. With a promotion of type "3", the page for
  // kind 3 keeps it, while the page for kind 2 hides it and moves the title to `TITLE_TOP`.
  if (_currentKind != promotionKind()) {
    _txtObjective->setVisible(false);
    _mcObjectiveBG->setVisible(false);
    bind.child<Sprite>(MC_TITLE)->setY(TITLE_TOP);
  }
  _btnBack->setVisible(true);
  bind.child<TextField>(TXT_TITLE)->setText(text("RANK_TYPE_" + std::to_string(_currentKind)));
  showObjective();
  showPodium(ranking);

  // An empty ranking gives a leader of 0, which the bar scale accepts without dividing by it.
  const int leader = ranking.length() > 0 ? ranking.getItemAt(0)->rankValue() : 0;
  const RankingEntry::Look look{.podiumBadges = false, .markOwn = false, .unit = ""};
  _rows.clear();
  // The first three places belong to the podium, so rows start at index 3, which binds
  // `userRankItem4`. A ranking of three or fewer fills no row.
  for (int i = 3; i < ranking.length() && i < TOTAL_RANKS; ++i) {
    auto row = std::make_unique<RankingEntry>(bind.child<Sprite>("userRankItem" + std::to_string(i + 1)),
                                              _services.loader, _services.tweener, ROW_PICTURE_BOX);
    row->show(ranking.getItemAt(i), i, leader, look);
    row->view()->setCacheAsBitmap(true);
    _rows.push_back(std::move(row));
  }
}

// Fills up to three places. With a shorter ranking, the remaining places are not written and stay
// as the frame drew them.
void RankingWindowController::showPodium(const List& ranking) {
  const platform::assets::ScreenBinding bind(RANK_PAGE, *_clip);
  _podiumPictures.clear();
  for (int i = 0; i < ranking.length() && i < 3; ++i) {
    const auto& entry = ranking.getItemAt(i);
    const std::string place = std::to_string(i + 1);
    bind.child<TextField>("mcPodium/txtName" + place)->setText(firstWord(entry->nombre()));
    bind.child<TextField>("mcPodium/txtValue" + place)
        ->setText(std::to_string(entry->rankValue()) + unitOf(_currentKind));
    if (auto holder = bind.findChild<Sprite>("mcPodium/imageLoader" + place)) {
      // The holder is measured before its picture is added, so the box is the size of the holder's
      // own artwork.
      const platform::display::Rectangle box{0, 0, holder->width(), holder->height()};
      // The vector has to keep the picture object, because destroying it would cancel the load
      // just started.
      _podiumPictures.push_back(std::make_unique<RankingPicture>(_services.loader, _services.tweener, holder, box));
      _podiumPictures.back()->show(entry);
    }
  }
}

// Kind 1's unit follows the number directly; the others are set off by a space, with kind 3 having
// a text of its own.
std::string RankingWindowController::unitOf(int kind) const {
  if (kind == 1) return text("IDS_AMOUNT_TYPE_0");
  return " " + text(kind == 3 ? "IDS_AMOUNT_TYPE_3" : "IDS_AMOUNT_TYPE_1");
}

// Returns 0 both without a promotion and when its type is not a number, a value that matches no
// kind.
int RankingWindowController::promotionKind() const {
  const auto& promo = VideoPokerNorvelDataModel::me().rankData();
  if (!promo) return 0;
  const auto kind = platform::base::parseNumber<int>(promo->type());
  return kind ? *kind : 0;
}

// Repeated calls do nothing after the first, so the page view is tracked once. Cancelling the wait
// keeps a late answer from drawing on a closed window.
void RankingWindowController::dispose() {
  if (_disposed) return;
  _disposed = true;
  if (_wait) _services.controller.conn().cancelResponse(_wait);
  _wait = 0;
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackPage("map-view");
}

std::string RankingWindowController::text(const std::string& key) const {
  return framework::language::LangParser::me().getString(key);
}

}  // namespace games::videopokercontainer::view::ranking
