/*
 * Binds the drawing's named children once, then feeds a prize to the name field and to the
 * counting display that writes into the credits label. The share button is wired only when the
 * drawing has one and a handler maker was given. A click then travels through `onShare`, which
 * starts the social handler, and the handler's login signal leads to `post`.
 */
#include "games/videopoker/view/prize/VideoPokerResultPop.hpp"

#include "framework/facebook/FacebookLinkData.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopoker::view::prize {

using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

VideoPokerResultPop::VideoPokerResultPop(const platform::assets::AssetLibrary& library,
                                         platform::runtime::EventLoop& loop, SocialHandlerMaker socialHandler)
    : _asset(library.create(SYMBOL)) {
  addChild(_asset);
  const platform::assets::ScreenBinding bind(SCREEN, *_asset);
  _txtCredits = bind.child<Sprite>(TXT_CREDITS);
  _creditsLabel = bind.child<TextField>(TXT_CREDITS_LABEL);
  _txtName = bind.child<TextField>(TXT_NAME);
  _ammount = bind.findChild<MovieClip>(AMMOUNT);
  _coins = bind.findChild<MovieClip>(COINS);
  _btnShare = bind.findChild<Sprite>(BTN_SHARE);
  // Built on the credits label, so it has to come after the binding above.
  _display = std::make_unique<framework::components::IncrementalDisplay>(loop, _creditsLabel, 0, INITIAL_CREDITS);
  // Held on its first frame, so the shower does not run as soon as the pop-up is made.
  if (_coins) _coins->gotoAndStop(1);
  if (_btnShare && socialHandler) {
    _social = socialHandler(*this);
    // Shown only where a share can be made, with the string table's caption.
    _btnShare->setVisible(true);
    if (auto caption = bind.findChild<TextField>(SHARE_LABEL)) {
      // With no text in the table the caption drawn in the art stays.
      if (const std::string text = framework::language::LangParser::me().getString("FB_SHARE"); !text.empty())
        caption->setText(text);
    }
    _btnShare->setButtonMode(true);
    _btnShare->setUseHandCursor(true);
    _btnShare->addEventListener(platform::display::MouseEvent::CLICK, [this](platform::display::Event&) { onShare(); });
  }
}

VideoPokerResultPop::~VideoPokerResultPop() {
  // The listener captures a bare `this` and the handler is shared, so it may outlive the pop-up;
  // left in place, a later login would call into a destroyed object.
  if (_social && _loginListener) _social->sigLogin().remove(_loginListener);
}

void VideoPokerResultPop::setData(int credits, const std::string& name, int winLevel) {
  _winLevel = winLevel;
  _credits = credits;
  // The field is null after `forgetName`; a later call then changes only the numbers.
  if (_txtName) _txtName->setText(name);
  _display->instantUpdate(credits);
}

void VideoPokerResultPop::onShare() {
  if (!_social) return;
  // One listener for the pop-up's life, there before the login starts: every login reported posts once.
  if (!_loginListener) _loginListener = _social->sigLogin().add([this](const auto&) { post(); });
  _social->init();
}

void VideoPokerResultPop::post() {
  framework::facebook::FacebookLinkData link;
  link.name = SHARE_NAME;
  _social->shareLink(link);
}

}  // namespace games::videopoker::view::prize
