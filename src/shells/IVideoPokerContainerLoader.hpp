#pragma once

namespace shells {

/** A root that can throw the whole application away and build it anew (the Android loader). */
class IVideoPokerContainerLoader {
 public:
  virtual ~IVideoPokerContainerLoader() = default;
  virtual void resetApp() = 0;
};

}  // namespace shells
