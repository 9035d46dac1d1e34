// The phone facade's further Graph operations on the SDK's stand-in: paging that follows only the
// Graph's own addresses, deleting, FQL, batches, REST methods and picture addresses, the token always
// in the header.

#include "framework/facebook/FacebookMobileTweak.hpp"

#include "SocialFixture.hpp"

namespace {

using framework::facebook::FacebookMobileTweak;
using nlohmann::json;

// Each test body starts logged in: the constructor hands over T1 and has its check answered. The
// callbacks from keep() all write into the same members, so a later answer replaces an earlier
// one.
class MobileFacade : public SocialFixture {
 protected:
  MobileFacade() {
    FacebookMobileTweak::init(
        "app-1", [](const json&, const json&) {}, "T1");
    // The queue has to be emptied here, because answer() insists on exactly one waiting request.
    network();  // "/me" confirms the token
  }

  /** A callback that keeps what it heard. */
  FacebookMobileTweak::Callback keep() {
    // The lambda holds the fixture itself, so it must not be called after the test has ended. The
    // count shows whether a caller is told once.
    return [this](const json& r, const json& f) {
      ++heard;
      result = r;
      failure = f;
    };
  }
  bool sentWithToken(const platform::net::HttpRequest& r) const {
    // The pair must match exactly, including the word Bearer and the space after it.
    return std::find(r.headers.begin(), r.headers.end(),
                     std::pair<std::string, std::string>{"Authorization", "Bearer T1"}) != r.headers.end();
  }
  /** Answers the one waiting request with this body. */
  void answer(const std::string& body) {
    // A failed ASSERT leaves only this helper, without answering; the calling test goes on.
    ASSERT_EQ(sdk.http.pending(), 1u);
    sdk.http.answer(200, body);
  }

  int heard = 0;
  json result, failure;
};

// The inner braces make one object inside the array, so data becomes [{"id":"1"}] beside the given
// paging.
json listWith(const json& paging) { return {{"data", json::array({{{"id", "1"}}})}, {"paging", paging}}; }

TEST_F(MobileFacade, PagingFollowsTheGraphsOwnAddressesWithTheTokenInTheHeaderOnly) {
  // The first address carries the token in its query; the second writes the host in capitals and
  // names port 80, the default for http.
  const json list = listWith({{"next", "http://s/graph/me/friends?limit=1&offset=1&access_token=T1"},
                              {"previous", "http://S:80/graph/me/friends?limit=1&offset=0"}});
  EXPECT_TRUE(FacebookMobileTweak::hasNext(list));
  EXPECT_TRUE(FacebookMobileTweak::hasPrevious(list));
  EXPECT_EQ(FacebookMobileTweak::getRawResult(list), list);

  const auto next = FacebookMobileTweak::nextPage(list, keep());
  ASSERT_TRUE(next);
  ASSERT_EQ(sdk.http.pending(), 1u);
  // Only the access_token parameter is dropped: limit=1 and offset=1 stay in their order.
  EXPECT_EQ(sdk.http.next().url, "http://s/graph/me/friends?limit=1&offset=1") << "the token is not in the address";
  EXPECT_EQ(next->url, sdk.http.next().url);
  EXPECT_TRUE(sentWithToken(sdk.http.next()));
  // The second page offers only a previous address, so hasNext turns false while previousPage
  // below can go back from it.
  answer(R"({"data":[{"id":"2"}],"paging":{"previous":"http://s/graph/me/friends?limit=1&offset=0"}})");
  EXPECT_EQ(result["data"][0]["id"], "2");
  EXPECT_FALSE(FacebookMobileTweak::hasNext(result));

  ASSERT_TRUE(FacebookMobileTweak::previousPage(list, keep()));
  // Host and port are compared by meaning, but the address goes out as it was written.
  EXPECT_EQ(sdk.http.next().url, "http://S:80/graph/me/friends?limit=1&offset=0")
      << "same host and port, spelt otherwise";
  EXPECT_TRUE(sentWithToken(sdk.http.next()));
}

TEST_F(MobileFacade, APagingAddressOutsideTheGraphIsRefusedAndNothingIsSent) {
  for (const char* address :
       {"http://evil.example/graph/me/friends?offset=1", "http://s:8080/graph/me/friends", "https://s/graph/me/friends",
        "http://s@evil.example/graph/me/friends", "http://evil.example\\@s/graph", "//s/graph/me/friends",
        "file:///etc/passwd", "http://s.evil.example/graph"}) {
    SCOPED_TRACE(address);
    // Without the reset the count would grow over the loop, and the check for exactly one call
    // would fail at the second address.
    heard = 0;
    const json list = listWith({{"next", address}});
    EXPECT_FALSE(FacebookMobileTweak::nextPage(list, keep()));
    EXPECT_EQ(sdk.http.pending(), 0u);
    // Nothing was answered in between, so the callback has already run by the time nextPage
    // returns.
    ASSERT_EQ(heard, 1) << "the caller hears why";
    EXPECT_TRUE(result.is_null());
    EXPECT_EQ(failure["error"]["type"], "PagingError");
    EXPECT_EQ(failure.dump().find(address), std::string::npos) << "the refused address is not repeated";
  }
}

TEST_F(MobileFacade, AListWithoutThatPageSaysSoWithoutARequest) {
  // The cases are a list with no paging, paging with only the other direction, a null address, and
  // two values that are no objects; all end in the same message.
  for (const json& list : {json{{"data", json::array()}}, listWith({{"previous", "http://s/graph/me"}}),
                           listWith({{"next", nullptr}}), json("text"), json(nullptr)}) {
    SCOPED_TRACE(list.dump());
    heard = 0;
    EXPECT_FALSE(FacebookMobileTweak::hasNext(list));
    EXPECT_FALSE(FacebookMobileTweak::nextPage(list, keep()));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(failure["error"]["message"], "no next page");
  }
  EXPECT_EQ(sdk.http.pending(), 0u);
}

TEST_F(MobileFacade, DeleteFqlBatchAndRestGoToTheGraphAndDecodeTheirAnswers) {
  // Every request in this test is answered before the next is made, so next() always shows the one
  // just sent.
  FacebookMobileTweak::deleteObject("/100004000000001_3", keep());
  EXPECT_EQ(sdk.http.next().method, "POST");
  EXPECT_EQ(sdk.http.next().url, "http://s/graph/100004000000001_3");
  // The deletion travels as a POST whose body names the method, and the leading slash of the id is
  // not doubled in the address.
  EXPECT_EQ(sdk.http.next().body, "method=delete");
  answer(R"({"success":true})");
  EXPECT_EQ(result["success"], true);

  FacebookMobileTweak::fqlQuery("SELECT name FROM user WHERE uid = me()", keep());
  // Spaces become %20, the equals sign %3D and the parentheses %28 and %29, so the query stays a
  // single parameter.
  EXPECT_EQ(sdk.http.next().url, "http://s/graph/fql?q=SELECT%20name%20FROM%20user%20WHERE%20uid%20%3D%20me%28%29");
  answer(R"({"data":[{"name":"Ana"}]})");
  EXPECT_EQ(result["data"][0]["name"], "Ana");

  FacebookMobileTweak::fqlMultiQuery(
      {{"me", "SELECT name FROM user WHERE uid = me()"}, {"friends", "SELECT uid2 FROM friend WHERE uid1 = me()"}},
      keep());
  // The queries travel as one JSON object; %7B%22friends%22 is {"friends". That key comes first
  // although "me" was given first, as the keys are sorted.
  EXPECT_NE(sdk.http.next().url.find("/graph/fql?q=%7B%22friends%22"), std::string::npos) << sdk.http.next().url;
  answer(R"({"data":[{"name":"me","fql_result_set":[{"name":"Ana"}]},
                     {"name":"friends","fql_result_set":[{"uid2":"2"},{"uid2":"3"}]}]})");
  // The answer's list of named result sets is turned into an object keyed by query name, so
  // "friends" leads straight to its two rows.
  EXPECT_EQ(result["me"][0]["name"], "Ana");
  EXPECT_EQ(result["friends"].size(), 2u);

  FacebookMobileTweak::batchRequest(
      {{{"method", "GET"}, {"relative_url", "me"}}, {{"method", "GET"}, {"relative_url", "me/friends?limit=1"}}},
      keep());
  EXPECT_EQ(sdk.http.next().method, "POST");
  EXPECT_EQ(sdk.http.next().url, "http://s/graph/");
  // The body starts with [{ in encoded form: a JSON array with one object for each call.
  EXPECT_EQ(sdk.http.next().body.rfind("batch=%5B%7B", 0), 0u) << sdk.http.next().body;
  EXPECT_TRUE(sentWithToken(sdk.http.next()));
  // Four kinds of part: a body that is itself JSON text, a body that is not, a null part, and a
  // code that is no number.
  answer(R"([{"code":200,"body":"{\"id\":\"1\"}"},{"code":400,"body":"not json"},null,{"code":"x"}])");
  ASSERT_TRUE(result.is_array());
  EXPECT_EQ(result[0]["body"]["id"], "1") << "a JSON body is decoded";
  EXPECT_EQ(result[1]["code"], 400);
  EXPECT_EQ(result[1]["body"], "not json");
  EXPECT_TRUE(result[2].is_null());
  EXPECT_EQ(result[3]["code"], 0) << "a malformed part is read, not thrown on";

  FacebookMobileTweak::callRestAPI("friends.get", keep());
  EXPECT_EQ(sdk.http.next().url, "http://s/graph/method/friends.get?format=json");
  answer(R"(["2","3"])");
  EXPECT_EQ(result, json::array({"2", "3"})) << "a REST answer need not be a record";

  FacebookMobileTweak::callRestAPI("users.getInfo", keep(), {{"uids", "2"}, {"fields", "name"}}, "POST");
  EXPECT_EQ(sdk.http.next().method, "POST");
  sdk.http.answer(400, R"({"error":{"code":3,"type":"RestError","message":"Unknown method"}})");
  // The result still held the array from the REST call before, so null proves that a failure
  // overwrites it.
  EXPECT_TRUE(result.is_null());
  EXPECT_EQ(failure["error"]["code"], 3);

  EXPECT_FALSE(tokenInAnyAddress("T1"));
}

TEST_F(MobileFacade, PictureAddressesKeepTheIdInItsPlace) {
  EXPECT_EQ(FacebookMobileTweak::getImageUrl("100004000000001"), "http://s/graph/100004000000001/picture");
  EXPECT_EQ(FacebookMobileTweak::getImageUrl("100004000000001", "small"),
            "http://s/graph/100004000000001/picture?type=small");
  // The id stays one path segment because its slash becomes %2F and its question mark %3F; the &
  // in the type becomes %26 and cannot begin another parameter.
  EXPECT_EQ(FacebookMobileTweak::getImageUrl("../me?x=1", "a&b"), "http://s/graph/..%2Fme%3Fx%3D1/picture?type=a%26b");
}

}  // namespace
