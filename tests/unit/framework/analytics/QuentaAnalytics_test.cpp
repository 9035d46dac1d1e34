/*
 * Checks which page views and events the analytics facade passes on to its service, and which it
 * holds back. A recording service stands in for the real one and keeps what arrives, so the tests
 * compare its lists after calling the facade. Creating a facade already sends a page named
 * "start", which is why that entry leads the expected pages whenever the service is usable.
 */
#include "framework/analytics/QuentaAnalytics.hpp"

#include <gtest/gtest.h>

#include "framework/config/ConfigData.hpp"
#include "support/ProcessState.hpp"

using framework::analytics::QuentaAnalytics;
using framework::config::ConfigData;
using platform::analytics::AnalyticsEvent;

namespace {

// Records what the facade sends.
struct RecordingService : platform::analytics::AnalyticsService {
  bool supported = true;
  std::vector<std::string> pages;
  std::vector<AnalyticsEvent> events;
  // Holds the id of the latest call, whether it was a page or an event.
  std::string tracker;
  bool isSupported() const override { return supported; }
  void trackPage(const std::string& id, const std::string& page) override {
    tracker = id;
    pages.push_back(page);
  }
  void trackEvent(const std::string& id, const AnalyticsEvent& e) override {
    tracker = id;
    events.push_back(e);
  }
};

struct QuentaAnalyticsTest : ::testing::Test {
  // Clears the configuration around each test, so the development flag set in one does not silence
  // the facade in another.
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
};

}  // namespace

TEST_F(QuentaAnalyticsTest, CreationSendsStartAndEventsTakeOneToFourFields) {
  QuentaAnalytics facade(service, "T-9");
  EXPECT_TRUE(facade.isSupported());
  EXPECT_EQ(service->pages, (std::vector<std::string>{"start"}));
  EXPECT_EQ(service->tracker, "T-9");

  facade.trackEvent({"an_1", "Experiencia", "Nivel", 3});
  facade.trackEvent({"an_1", "Stage Load", 4});
  facade.trackEvent({"an_1", "BELL RINGS"});
  facade.trackEvent({"an_1"});
  // Six calls leave four events: the empty list and the list of five fields are both dropped.
  facade.trackEvent({});
  facade.trackEvent({"a", "b", "c", 1, "e"});
  ASSERT_EQ(service->events.size(), 4u);
  EXPECT_EQ(service->events[0].value, 3);
  EXPECT_EQ(service->events[0].label, "Nivel");
  EXPECT_EQ(service->events[1].label, "4") << "three fields: the third is the label, as text";
  EXPECT_FALSE(service->events[1].value);
  EXPECT_FALSE(service->events[2].label);
  EXPECT_EQ(service->events[3].action, "");

  facade.trackPage("map-view");
  // Called without a name, the facade still sends a page, with an empty string as its name.
  facade.trackPage();
  EXPECT_EQ(service->pages, (std::vector<std::string>{"start", "map-view", ""}));
}

TEST_F(QuentaAnalyticsTest, DevelopmentModeSendsOnlyTheStartPage) {
  // Must come before the facade is created, so that the start page is shown to go out even in
  // development mode.
  ConfigData::me().parse({{"dev", "1"}});
  QuentaAnalytics facade(service, "T");
  facade.trackEvent({"an_1", "menuClick", "true"});
  facade.trackPage("login");
  EXPECT_EQ(service->pages, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(service->events.empty());
}

TEST_F(QuentaAnalyticsTest, WithoutTheServiceNothingIsSent) {
  service->supported = false;
  QuentaAnalytics unsupported(service, "T");
  QuentaAnalytics none(nullptr, "T");
  // A service that reports no support and a null service must behave alike: calls are accepted and
  // nothing is sent.
  for (QuentaAnalytics* f : {&unsupported, &none}) {
    EXPECT_FALSE(f->isSupported());
    f->trackEvent({"a", "b"});
    f->trackPage("x");
  }
  EXPECT_TRUE(service->pages.empty());
  EXPECT_TRUE(service->events.empty());
}

TEST_F(QuentaAnalyticsTest, TheSingletonUsesTheServiceAndTrackerIdSetBeforeFirstUse) {
  // The id and the service have to be set before the first me(), since creating the singleton
  // sends the start page with them.
  QuentaAnalytics::TRACKER_ID = "UA-TEST";
  QuentaAnalytics::useService(service);
  QuentaAnalytics& facade = QuentaAnalytics::me();
  EXPECT_EQ(&facade, &QuentaAnalytics::me());
  EXPECT_EQ(service->pages, (std::vector<std::string>{"start"}));
  EXPECT_EQ(service->tracker, "UA-TEST");
  EXPECT_STREQ(QuentaAnalytics::TYPE_CLICK, "click");
}
