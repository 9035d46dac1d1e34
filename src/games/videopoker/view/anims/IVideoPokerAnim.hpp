#pragma once

namespace games::videopoker::view::anims {

/** An animation object: created for one run, started once by `execute()`; each kind reports its own end. */
class IVideoPokerAnim {
 public:
  virtual ~IVideoPokerAnim() = default;
  virtual void execute() = 0;
};

}  // namespace games::videopoker::view::anims
