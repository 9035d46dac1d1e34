/*
 * Builds four clickable clips and places them around an origin at the top centre of the visible
 * lobby. The constructor creates, labels and wires them, but only the empty row is a child until
 * the overlay reaches the stage; layout then adds the buttons and positions them once. Clicks
 * leave through one shared signal, each with the name given to wire. The link state only switches
 * visibility, so it can change before or after the layout.
 */
#include "games/videopokercontainer/view/hud/lobby/HudLobbyUIElementsController.hpp"

#include <algorithm>
#include <cmath>

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/LabelFit.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/constants/VideoPokerAlertTypes.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudActions.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::hud::lobby {

using framework::buttons::Buttonize;
using framework::language::LangParser;
using model::VideoPokerNorvelDataModel;
using platform::display::MovieClip;

HudLobbyUIElementsController::HudLobbyUIElementsController(const platform::assets::AssetLibrary& library,
                                                           double visibleHalfWidth)
    : _visibleHalfWidth(visibleHalfWidth) {
  _sendGifts = library.create<MovieClip>(ACTION_BUTTON);
  _invite = library.create<MovieClip>(ACTION_BUTTON);
  _connect = library.create<MovieClip>(LOGIN_BUTTON);
  _slotIcon = library.create<MovieClip>(SLOT_ICON);
  const auto language = LangParser::me().currentLanguage();
  // The clip shows the frame labelled with the current language, or its first frame when it has no
  // such label.
  if (_slotIcon->hasLabel(language))
    _slotIcon->gotoAndStop(language);
  else
    _slotIcon->gotoAndStop(1);

  _row = std::make_shared<platform::display::Sprite>();
  addChild(_row);

  auto& strings = LangParser::me();
  (void)platform::assets::ScreenBinding(ACTION_SCREEN, *_sendGifts);
  (void)platform::assets::ScreenBinding(ACTION_SCREEN, *_invite);
  Buttonize::me().create(_sendGifts, nullptr, strings.getString("FB_SEND_GIFTS"));
  Buttonize::me().create(_invite, nullptr, strings.getString("FB_INVITE_FRIENDS"));
  Buttonize::me().create(_connect, nullptr);
  Buttonize::me().createSimple(_slotIcon, nullptr);
  wire(_sendGifts, VideoPokerSocialActions::SEND_GIFT);
  wire(_invite, VideoPokerSocialActions::INVITE);
  wire(_connect, VideoPokerSocialActions::FB_STATE);
  wire(_slotIcon, videopoker::model::constants::VideoPokerAlertTypes::BONUS_GAME);

  // The login button is made without a text, so its caption is written straight into its own
  // field, through the screen that names it.
  const auto labelStatic =
      platform::assets::ScreenBinding(LOGIN_SCREEN, *_connect).child<platform::display::TextField>(LABEL_STATIC);
  framework::buttons::LabelFit::setText(*labelStatic, strings.getString("FB_CONECTAR"));

  setFBConnected(VideoPokerNorvelDataModel::me().userFBData().has_value());
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &HudLobbyUIElementsController::onAddedToStage);
}

// The buttons' inner parts do not take the pointer, so the button itself is the one clicked.
void HudLobbyUIElementsController::wire(const std::shared_ptr<MovieClip>& button, const char* action) {
  // The click handler keeps the pointer to the action name, not a copy, so the name must live as
  // long as the button.
  button->setMouseChildren(false);
  button->addEventListener(platform::display::MouseEvent::CLICK,
                           [this, action](platform::display::Event&) { sigInteraction.dispatch(action); });
}

// Nothing is moved here: layout places shown and hidden buttons alike.
void HudLobbyUIElementsController::setFBConnected(bool linked) {
  _sendGifts->setVisible(linked);
  _invite->setVisible(linked);
  _connect->setVisible(!linked);
}

// From the same places as the layout: the icon's own bounds keep its origin, wherever its art puts it.
HudLobbyUIElementsController::Reach HudLobbyUIElementsController::reach() const {
  // Positions are recomputed from sizes, not read from the clips, so the result is the same before
  // and after the layout. With a login button 60 high and a gift button 50 high, bottom is 10 +
  // max(16 + 60, 50) = 86.
  const auto icon = _slotIcon->getBounds(_slotIcon.get());
  const auto inset = slotIconInset();
  return Reach{.bottom = OVERLAY_Y + std::max(LOGIN_Y + _connect->height(), _sendGifts->height()),
               .cornerBottom = OVERLAY_Y + inset.y + icon.bottom(),
               .cornerSide = inset.x + icon.right()};
}

// The slot icon's origin from the overlay's left edge and top, for the layout and for what it reaches.
platform::display::Point HudLobbyUIElementsController::slotIconInset() const {
  // For an icon 100 wide and 80 high the inset is (60, 40); if its origin is at its centre, its
  // left edge stands 10 in and its top at 0.
  return {_slotIcon->width() / 2 + SLOT_MARGIN, _slotIcon->height() / 2};
}

void HudLobbyUIElementsController::onAddedToStage(platform::display::Event& event) {
  if (event.target() != this || _laidOut) return;
  // Set before layout adds children, so that the placing can never run twice.
  _laidOut = true;
  layout();
}

void HudLobbyUIElementsController::layout() {
  const auto& model = VideoPokerNorvelDataModel::me();
  const auto& design = model.originalSize();
  // An unknown canvas size counts as the design size, so the login button then gets its margin.
  const auto canvas = model.canvasSize().value_or(design);
  const double half = _visibleHalfWidth;

  _row->addChild(_sendGifts);
  _sendGifts->setX(0);
  _row->addChild(_invite);
  // With both buttons 200 wide the second starts at 300 and the row spans 500, so its x below
  // becomes -250.
  _invite->setX(_sendGifts->width() + ROW_GAP);

  addChild(_connect);
  _connect->setY(LOGIN_Y);
  const bool designSized = canvas.width == design.width && canvas.height == design.height;
  // For a half width of 480 and a button 150 wide, x is 315 at the design size and 330, flush with
  // the edge, at any other.
  _connect->setX(designSized ? half - (_connect->width() + LOGIN_MARGIN) : half - _connect->width());

  addChild(_slotIcon);
  const auto inset = slotIconInset();
  _slotIcon->setPosition(-(half - inset.x), inset.y);

  // Both buttons and the gap, whether shown or not.
  _row->setX(-std::floor((_invite->x() + _invite->width()) / 2));
  setY(OVERLAY_Y);
}

}  // namespace games::videopokercontainer::view::hud::lobby
