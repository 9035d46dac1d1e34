#pragma once

#include <functional>

namespace games::videopokercontainer::view::commands {

/** A command run once; it reports its end to the listener armed with `doCallback`. */
class IVideoPokerCommand {
 public:
  virtual ~IVideoPokerCommand() = default;

  /** Arms the listener to be called once when the command ends; returns the command. */
  virtual IVideoPokerCommand& doCallback(std::function<void()> listener) = 0;
  virtual void execute() = 0;
};

}  // namespace games::videopokercontainer::view::commands
