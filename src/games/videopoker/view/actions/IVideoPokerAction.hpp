#pragma once

#include <functional>
#include <memory>

namespace games::videopoker::view::actions {

/**
 * A view action: a one-shot command object that changes one thing on a screen and tells one completion
 * callback when it is done. It is created on its target, configured by chained calls, started with
 * `execute()`, and then dropped.
 *
 * Actions are made with `std::make_shared`; one that ends later (from a tween) keeps itself alive until
 * then, so its creator need not hold it. An action reports its end at most once; one that never ends
 * says so in its header and never calls the callback.
 */
class IVideoPokerAction : public std::enable_shared_from_this<IVideoPokerAction> {
 public:
  /** Receives the action that has ended. */
  using EndListener = std::function<void(IVideoPokerAction& action)>;

  virtual ~IVideoPokerAction() = default;

  /** Registers the completion callback; returns the action, so that calls chain. */
  virtual IVideoPokerAction& endListener(EndListener callback) = 0;
  /** Runs the action. */
  virtual void execute() = 0;
};

using VideoPokerActionPtr = std::shared_ptr<IVideoPokerAction>;

}  // namespace games::videopoker::view::actions
