#include "games/videopoker/view/tutorial/MachineTutorialSteps.hpp"

#include <array>

#include "games/videopoker/model/constants/VideoPokerActions.hpp"

namespace games::videopoker::view::tutorial {

namespace {

using model::constants::VideoPokerActions;

// Stops of `VideoPokerTutorialUI`, by step (index 0 unused; step 2 plays on into step 3).
constexpr std::array<int, 7> kStops{0, 1, 69, 69, 78, 87, 96};

bool isBet(std::string_view action) { return action == VideoPokerActions::BET || action == VideoPokerActions::BETALL; }
bool isDeal(std::string_view action) { return action == VideoPokerActions::DEAL; }

}  // namespace

int MachineTutorialSteps::stopFrame(int step) { return kStops.at(static_cast<std::size_t>(step)); }

int MachineTutorialSteps::stepAhead(const VideoPokerTutorial& tutorial) {
  const auto& clip = tutorial.clip();
  if (!clip || !clip->isPlaying()) return tutorial.currentStep();
  for (int step = 3; step <= 6; ++step)
    if (clip->currentFrame() <= stopFrame(step)) return step;
  return END;
}

int MachineTutorialSteps::after(int step, std::string_view action, bool flag) {
  const bool hold = action == VideoPokerActions::HOLD && flag;
  switch (step) {
    case 1: return isBet(action) ? 3 : isDeal(action) ? 4 : step;
    case 2:
    case 3: return isDeal(action) ? 4 : step;
    case 4: return hold ? 5 : isDeal(action) ? 6 : step;
    case 5: return isDeal(action) ? 6 : step;
    case 6: return isBet(action) || isDeal(action) ? END : step;
    default: return step;
  }
}

void MachineTutorialSteps::onAction(VideoPokerTutorial& tutorial, std::string_view action, bool flag) {
  if (tutorial.completed()) return;
  const int ahead = stepAhead(tutorial);
  const int target = after(ahead, action, flag);
  if (target == ahead) return;
  const bool standing = !tutorial.clip()->isPlaying();
  if (target == END) {
    // From the last step's stop the clip fades the bubble out and completes by itself.
    if (standing && ahead == 6)
      tutorial.next();
    else
      tutorial.end();
    return;
  }
  const bool nextStop = target == ahead + 1 || (ahead == 1 && target == 3);
  // The clip's own way to the next stop shows the step's animation; a step further is shown at once.
  if (standing && nextStop)
    tutorial.next();
  else
    tutorial.showStep(target, stopFrame(target));
}

}  // namespace games::videopoker::view::tutorial
