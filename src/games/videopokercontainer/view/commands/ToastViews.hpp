/*
 * Describes the screens of the passing messages as compile-time data. Each `ScreenSpec` joins two
 * names with a list of children, and each child pairs a name with its kind, text or clip.
 */
#pragma once

#include "platform/assets/ScreenSpec.hpp"

namespace games::videopokercontainer::view::commands {

/** The drawn passing messages: a new level, a star earned, the double-or-nothing notes, a collected bonus. */
struct ToastViews {
  // The child lists take their names from these constants, so a name changes in one place.
  static constexpr const char* TXT_VALUE = "txtValue";
  static constexpr const char* TXT_CAPTION = "txtCaption";
  static constexpr const char* STAR = "star";

  // The lists stand before the specs because the constexpr specs below use them in their
  // initialisers. `CAPTION_CHILDREN` serves two specs, so a change to it reaches both.
  static constexpr platform::assets::ChildSpec XP_LEVEL_CHILDREN[] = {{TXT_VALUE, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ChildSpec CAPTION_CHILDREN[] = {{TXT_CAPTION, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ChildSpec ACHIEVEMENT_CHILDREN[] = {
      {TXT_CAPTION, platform::assets::ChildKind::Text}, {STAR, platform::assets::ChildKind::Clip}};

  static constexpr platform::assets::ScreenSpec XP_LEVEL{"NextXPLevelToast", "NextXPLevelUI", XP_LEVEL_CHILDREN};
  static constexpr platform::assets::ScreenSpec ACHIEVEMENT{"NewAchievementToast", "NewAchievementUI",
                                                            ACHIEVEMENT_CHILDREN};
  static constexpr platform::assets::ScreenSpec MINI_GAME{"MiniGameToast", "MiniGameAlertUI", CAPTION_CHILDREN};
  static constexpr platform::assets::ScreenSpec BONUS{"BonusCollectedToast", "BonusAlertUI", CAPTION_CHILDREN};
};

}  // namespace games::videopokercontainer::view::commands
