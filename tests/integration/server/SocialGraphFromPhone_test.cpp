// The phone facade's further Graph operations against the local server's social stand-in, over real
// HTTP: the friends list a page at a time both ways, a post deleted, FQL, a batch, a REST method and a
// picture address, and a paging address off the Graph refused before anything is sent.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "framework/facebook/FacebookMobileTweak.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/social/SocialSdk.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"

namespace {

using framework::facebook::FacebookMobileTweak;
using nlohmann::json;

constexpr const char* kAna = "100004000000001";

class PhoneGraph : public ::testing::Test {
 protected:
  PhoneGraph() {
    platform::social::SocialServices services;
    services.http = &loader;
    services.addresses = platform::social::SocialAddresses::of(server.webHost() + "/graph",
                                                               server.webHost() + "/social", server.webHost());
    services.makeWebView = [] { return nullptr; };
    platform::social::SocialSdk::install(std::move(services));
    token = tokenOf(kAna);
    FacebookMobileTweak::init("app-1", keep(), token);
    EXPECT_TRUE(wait()) << "the session check";
  }

  /** The member's token from the stand-in's login page. */
  std::string tokenOf(const std::string& member) {
    httplib::Client web("127.0.0.1", server.httpPort());
    const std::string back = server.webHost() + "/tombolix/videopoker/vendrake/oauth/index.html";
    auto login = web.Get("/social/login?as=" + member + "&redirect_uri=" + httplib::detail::encode_query_param(back));
    const std::string location = login ? login->get_header_value("Location") : "";
    const auto start = location.find("access_token=") + 13;
    return location.substr(start, location.find('&', start) - start);
  }
  FacebookMobileTweak::Callback keep() {
    heard = false;
    return [this](const json& r, const json& f) {
      heard = true;
      result = r;
      failure = f;
    };
  }
  bool wait() {
    return loop.runUntil([this] { return heard; });
  }
  /** Asks, waits, and gives the result (a failure fails the test). */
  json ask(const std::function<void(FacebookMobileTweak::Callback)>& request) {
    request(keep());
    EXPECT_TRUE(wait());
    EXPECT_TRUE(failure.is_null()) << failure.dump();
    return result;
  }

  testsupport::ServerProcess server;
  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  platform::net::UrlLoader loader{loop};
  // After the loader the social services use, so the facade and the services go while it stands.
  testsupport::ProcessStateGuard processState;
  bool heard = false;
  json result, failure;
  std::string token;
};

TEST_F(PhoneGraph, TheFriendsListPagesBothWaysOnTheGraphOnly) {
  const json first = ask([](auto cb) { FacebookMobileTweak::api("/me/friends", cb, {{"limit", "2"}}); });
  ASSERT_EQ(first["data"].size(), 2u);
  ASSERT_TRUE(FacebookMobileTweak::hasNext(first));
  EXPECT_FALSE(FacebookMobileTweak::hasPrevious(first));
  const json second = ask([&](auto cb) { ASSERT_TRUE(FacebookMobileTweak::nextPage(first, cb)); });
  ASSERT_EQ(second["data"].size(), 1u);
  EXPECT_FALSE(FacebookMobileTweak::hasNext(second));
  const json back = ask([&](auto cb) { ASSERT_TRUE(FacebookMobileTweak::previousPage(second, cb)); });
  EXPECT_EQ(back["data"], first["data"]);

  // A list whose paging points elsewhere on this machine is not followed with the token.
  json forged = first;
  forged["paging"]["next"] = "http://127.0.0.1:" + std::to_string(server.port()) + "/graph/me/friends?offset=2";
  EXPECT_FALSE(FacebookMobileTweak::nextPage(forged, keep()));
  ASSERT_TRUE(heard);
  EXPECT_EQ(failure["error"]["type"], "PagingError");
}

TEST_F(PhoneGraph, PostsDeleteQueriesBatchesRestAndPicturesReachTheStandIn) {
  const std::string post = ask([](auto cb) {
                             FacebookMobileTweak::postData("/me/feed", cb, {{"message", "bye"}});
                           }).value("id", "");
  ASSERT_FALSE(post.empty());
  EXPECT_EQ(ask([&](auto cb) { FacebookMobileTweak::deleteObject("/" + post, cb); })["success"], true);
  EXPECT_TRUE(ask([](auto cb) { FacebookMobileTweak::api("/me/feed", cb); })["data"].empty());

  const json names = ask([](auto cb) {
    FacebookMobileTweak::fqlQuery("SELECT name FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me())", cb);
  });
  EXPECT_EQ(names["data"].size(), 3u);
  const json named = ask([](auto cb) {
    FacebookMobileTweak::fqlMultiQuery({{"me", "SELECT uid FROM user WHERE uid = me()"}}, cb);
  });
  EXPECT_EQ(named["me"][0]["uid"], kAna);

  const json parts = ask([](auto cb) {
    FacebookMobileTweak::batchRequest({{{"method", "GET"}, {"relative_url", "me"}}}, cb);
  });
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]["code"], 200);
  EXPECT_EQ(parts[0]["body"]["id"], kAna);

  EXPECT_EQ(ask([](auto cb) { FacebookMobileTweak::callRestAPI("friends.get", cb); }).size(), 3u);
  FacebookMobileTweak::callRestAPI("users.nothing", keep());
  ASSERT_TRUE(wait());
  EXPECT_EQ(failure["error"]["message"], "Unknown method");

  const std::string picture = FacebookMobileTweak::getImageUrl(kAna, "small");
  httplib::Client web("127.0.0.1", server.httpPort());
  auto answer = web.Get(picture.substr(picture.find("/graph/")) + "&redirect=false");
  ASSERT_TRUE(answer);
  EXPECT_NE(json::parse(answer->body)["data"]["url"].get<std::string>().find("_small.png"), std::string::npos);
  EXPECT_EQ(server.log().find(token), std::string::npos) << "the token reached the server's log";
}

}  // namespace
