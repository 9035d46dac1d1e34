/*
 * Shows the player's credits and makes the whole clip one shop button. A change in credits does
 * two things at once: a short-lived text with the difference floats up and fades, while the
 * incremental display moves to the new amount. initialize skips the floating text by building a
 * new display.
 */
#include "games/videopokercontainer/view/hud/topbar/TopBarCreditsController.hpp"

#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopokercontainer::view::hud::topbar {

using platform::display::MouseEvent;

CreditsUpdatedAnim::CreditsUpdatedAnim(std::shared_ptr<platform::display::Sprite> clip,
                                       platform::tween::Tweener& tweener)
    : _clip(std::move(clip)), _tweener(tweener) {}

CreditsUpdatedAnim& CreditsUpdatedAnim::withData(int delta) {
  // 50 gives "+50" and -20 gives "-20", the sign coming from the number; 0 gives an empty text, on
  // which execute does nothing.
  _text = delta > 0 ? "+" + std::to_string(delta) : delta < 0 ? std::to_string(delta) : "";
  _color = delta > 0 ? GAIN_COLOR : LOSS_COLOR;
  return *this;
}

void CreditsUpdatedAnim::execute() {
  if (_text.empty()) return;
  auto field = std::make_shared<platform::display::TextField>();
  platform::display::TextFormat format;
  format.font = "Airstrip Four";
  format.size = 24;
  format.color = _color;
  format.bold = true;
  field->setDefaultTextFormat(format);
  field->setAutoSize(platform::display::TextFieldAutoSize::Left);
  field->setMouseEnabled(false);
  field->setText(_text);
  field->setPosition(56, 10);
  _clip->addChild(field);
  platform::tween::TweenOptions options;
  // The animation object is a temporary in setCredits, gone before the tween ends, so the callback
  // captures no this. It holds the clip weakly, so a running tween does not keep the clip alive,
  // and skips the removal once the clip is gone.
  options.onComplete = [clip = std::weak_ptr(_clip), raw = field.get()] {
    if (auto parent = clip.lock()) parent->removeChild(raw);
  };
  _tweener.to(field, SECONDS, platform::tween::DisplayProps{.y = -20, .alpha = 0}, options);
}

TopBarCreditsController::TopBarCreditsController(std::shared_ptr<platform::display::Sprite> clip,
                                                 platform::runtime::EventLoop& loop, platform::tween::Tweener& tweener)
    : _clip(std::move(clip)), _loop(loop), _tweener(tweener) {
  _txtValue = platform::assets::child<platform::display::TextField>(_clip, TXT_VALUE);
  auto buy = platform::assets::child<platform::display::DisplayObject>(_clip, BTN_BUY);
  buy->setVisible(settings::VideoPokerNorvelSettings::me()._showShopButton);
  _clip->setButtonMode(true);
  _clip->setUseHandCursor(true);
  // Mouse events land on the clip rather than its children, so the shop opens from anywhere on it,
  // even with the buy button hidden.
  _clip->setMouseChildren(false);
  _clip->addEventListener(MouseEvent::CLICK, [this](platform::display::Event&) { sigShop.dispatch(); });
  _clip->addEventListener(MouseEvent::ROLL_OVER, [buy](platform::display::Event&) { buy->setScale(1.1); });
  _clip->addEventListener(MouseEvent::ROLL_OUT, [buy](platform::display::Event&) { buy->setScale(1); });
  _display = std::make_unique<framework::components::IncrementalDisplay>(_loop, _txtValue);
}

void TopBarCreditsController::initialize(int credits) {
  _target = credits;
  _display = std::make_unique<framework::components::IncrementalDisplay>(_loop, _txtValue, 0, credits);
}

void TopBarCreditsController::setCredits(int credits) {
  _target = credits;
  // An amount already on display starts neither the floating text nor a count.
  if (std::to_string(credits) == _txtValue->text()) return;
  // The difference is taken before updateTo receives the new amount: from 100 to 150 it floats
  // "+50".
  CreditsUpdatedAnim(_clip, _tweener).withData(credits - _display->value()).execute();
  _display->updateTo(credits);
}

}  // namespace games::videopokercontainer::view::hud::topbar
