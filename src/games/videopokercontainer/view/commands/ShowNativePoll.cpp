/*
 * Asks the player for a rating through the device's message box. `execute` passes a row of gates,
 * namely a stored answer, the services it needs and a random draw, and then builds the texts from
 * the string table and shows the box. The answer is handled in a callback that captures the
 * browser pointer and a copy of the page, not the command, so it does not need the command to be
 * alive.
 */
#include "games/videopokercontainer/view/commands/ShowNativePoll.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "framework/tools/utils.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

namespace games::videopokercontainer::view::commands {

using model::VideoPokerNorvelDataModel;

ShowNativePoll::ShowNativePoll(const AlertServices& services, int probability)
    : _services(services), _probability(probability) {}

ShowNativePoll& ShowNativePoll::doCallback(std::function<void()>) { return *this; }

std::string ShowNativePoll::storeName(const std::string& platform) {
  if (platform == "android") return "Google Play";
  if (platform == "ios" || platform == "ipad") return "App Store";
  return "";
}

void ShowNativePoll::execute() {
  auto& model = VideoPokerNorvelDataModel::me();
  const auto voted = model.getFromSO(VOTED);
  // Only a stored true stops the poll; no entry, or a stored false, lets it go on.
  if (voted && *voted == true) return;
  if (!_services.nativeAlert || !_services.random) return;
  // With a probability of 25 a draw of 24 goes on and a draw of 25 stops.
  if (_services.random->below(100) >= _probability) return;
  const std::string platform = framework::config::ConfigData::me().getValue("platform").text();
  auto& strings = framework::language::LangParser::me();
  const std::string message =
      framework::tools::utils::replaceAll("$1", storeName(platform), strings.getString("ID_VOTE_TEXT"));
  // The services outlive every poll: they belong to the HUD's program, not to the lobby that asks.
  auto* const browser = _services.browser;
  // Stays empty when the platform has no store page; "OK" then only writes a log line.
  std::string storePage;
  if (const auto page = _services.storePages.find(platform); page != _services.storePages.end())
    storePage = page->second;
  _services.nativeAlert->show(strings.getString("ID_VOTE_TITLE"), message, {OK, CANCEL},
                              [browser, storePage](int button) {
                                // The number is the button's place in the list given to `show`, so
                                // 0 is `OK`; changing the order of that list changes this test.
                                if (button == 0) {
                                  if (storePage.empty())
                                    framework::tools::output("ShowNativePoll: no store page here");
                                  else if (browser)
                                    browser->open(storePage);
                                }
                                // Runs for both buttons, even when no page was opened, and sets
                                // the flag that the first gate of `execute` reads.
                                if (auto stored = VideoPokerNorvelDataModel::me().saveToSO(VOTED, true); !stored.ok())
                                  framework::tools::output("ShowNativePoll: the answer could not be stored");
                              });
}

}  // namespace games::videopokercontainer::view::commands
