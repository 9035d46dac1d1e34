// The rewarded-video launcher's branches: configured per platform, a video shown or the "no campaign"
// message, and never a call into an SDK it did not configure.

#include "games/videopoker/mobile/VideoPokerAdColony.hpp"

#include <gtest/gtest.h>

namespace {

using games::videopoker::mobile::VideoPokerAdColony;

// Writes down the calls that change something, in order and with their arguments, so a test can
// compare the whole conversation. Availability queries leave no trace, and an empty zone has no
// video even when available is true.
struct FakeSdk final : platform::ads::RewardedVideo {
  bool isSupported() const override { return supported; }
  void configure(const std::string& version, const std::string& appId, const std::vector<std::string>& zones) override {
    calls.push_back("configure " + version + " " + appId + " " + zones.at(0));
  }
  void setCustomID(const std::string& id) override { calls.push_back("custom " + id); }
  bool isVideoAvailable(const std::string& zone) const override { return available && !zone.empty(); }
  void showVideoAd(const std::string& zone, bool prePopup) override {
    calls.push_back("show " + zone + (prePopup ? " popup" : ""));
  }
  bool supported = true;
  bool available = true;
  std::vector<std::string> calls;
};

// Keeps title, text and first button of each message as one line; the answer callback is not
// called.
struct FakeAlert final : platform::native::NativeAlert {
  void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
            Answer) override {
    shown.push_back(title + "|" + text + "|" + buttons.at(0));
  }
  std::vector<std::string> shown;
};

// The launcher is pressed twice per case. The expected calls show that configuring happens once,
// while the custom id is set again on each press and the video is shown again: configure, custom,
// show, custom, show. Without a signed-in user it is configured but gets no custom id and shows no
// video.
TEST(AdColonyTest, EachBranchShowsAVideoOrSaysThereIsNone) {
  const VideoPokerAdColony::Settings settings{"app-a", "zone-a", "app-i", "zone-i"};
  struct Case {
    const char* name;
    const char* platform;
    bool supported;
    bool available;
    const char* customId;
    std::vector<std::string> calls;
    bool message;
  };
  const std::vector<Case> cases{
      {"android",
       "android",
       true,
       true,
       "57",
       {"configure 1.0.2 app-a zone-a", "custom 57", "show zone-a", "custom 57", "show zone-a"},
       false},
      {"ios",
       "ios",
       true,
       true,
       "57",
       {"configure 1.0.1 app-i zone-i", "custom 57", "show zone-i", "custom 57", "show zone-i"},
       false},
      {"no video in the zone",
       "android",
       true,
       false,
       "57",
       {"configure 1.0.2 app-a zone-a", "custom 57", "custom 57"},
       true},
      {"ipad: nothing configured, nothing called", "ipad", true, true, "57", {}, true},
      {"sdk not supported: nothing called", "android", false, true, "57", {}, true},
      {"nobody signed in", "android", true, true, "", {"configure 1.0.2 app-a zone-a"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fakes per case keep calls from leaking into the next one, and they are declared before
    // the launcher because it holds their addresses.
    FakeSdk sdk;
    sdk.supported = c.supported;
    sdk.available = c.available;
    FakeAlert alert;
    // The text lookup returns the key in angle brackets, so the expected message proves which keys
    // were asked for without depending on a translation.
    VideoPokerAdColony launcher({&sdk, &alert, [&] { return std::string(c.customId); },
                                 [](const char* key) { return std::string("<") + key + ">"; }},
                                settings, c.platform);
    launcher.onShowVideoAdCampaign();
    launcher.onShowVideoAdCampaign();
    EXPECT_EQ(sdk.calls, c.calls);
    if (c.message) {
      // One message for each of the two presses.
      ASSERT_EQ(alert.shown.size(), 2u);
      EXPECT_EQ(alert.shown[0], "<IDS_NO_FREE_CAMPAIGN_title>|<IDS_NO_FREE_CAMPAIGN>|OK");
    } else {
      EXPECT_TRUE(alert.shown.empty());
    }
  }
}

}  // namespace
