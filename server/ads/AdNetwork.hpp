#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/Result.hpp"

namespace server::ads {

/**
 * The rewarded-video ad network this machine stands in for. A client's SDK opens a view (zone and the
 * player's custom id) and later reports it watched; a view watched for at least the video's length is
 * rewarded once, through the network's server callback to the game server, keyed by the custom id.
 * Nothing the client says grants credits by itself: a view reported early, twice or unknown is refused.
 * Called from the web host's thread; its state is guarded.
 */
class AdNetwork {
 public:
  static constexpr std::int64_t VIDEO_MS = 5000;
  static constexpr std::int64_t REWARD_CREDITS = 500;

  /** The server callback: credits the custom id's player; an error when it names nobody. */
  using RewardCallback = std::function<platform::base::Status(const std::string& customId, std::int64_t credits)>;
  using NowMs = std::function<std::int64_t()>;

  AdNetwork(RewardCallback callback, NowMs now);

  /** A new view: its random id. An empty custom id or zone is an error. */
  platform::base::Result<std::string> startView(const std::string& zone, const std::string& customId);
  /** The view was watched: the callback credits the reward. */
  platform::base::Status complete(const std::string& viewId);

 private:
  struct View {
    std::string customId;
    std::int64_t startedMs = 0;
  };

  RewardCallback _callback;
  NowMs _now;
  std::mutex _mutex;
  std::map<std::string, View> _views;
};

}  // namespace server::ads
