#pragma once

#include "games/videopoker/model/entities/RankingUser.hpp"
#include "games/videopoker/view/VideoPokerScreens.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view {

/** What the machine's screen runs on; everything referenced must outlive the view. */
struct VideoPokerViewContext {
  const platform::assets::AssetLibrary& library;
  platform::runtime::EventLoop& loop;
  platform::tween::Tweener& tweener;
  /** Loads the card images and the player's profile picture. */
  platform::net::Loader& loader;
  /** The social network's picture endpoint for the ranking button (no address: no picture). */
  model::entities::RankingUser::PictureSource pictures;
  VideoPokerScreens screens;
};

}  // namespace games::videopoker::view
