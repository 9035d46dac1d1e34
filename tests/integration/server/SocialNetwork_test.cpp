// The social network's stand-in on the local web host, and the game server trusting only its tokens.

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "support/RawClient.hpp"
#include "support/ServerProcess.hpp"

namespace {

using nlohmann::json;
using platform::sfs::protocol::ExtensionAnswer;
using testsupport::RawClient;

// Runs a separate server process for each test and checks its web host over HTTP and its game port
// over RawClient. tokenOf walks the login page as a browser would and takes the token out of the
// redirect; bearer puts it into a header for the graph, while signedIn and ask carry it to the
// game server. Tests get their tokens first and then use them, the member's own or another's, to
// see what each one opens.
constexpr const char* kAna = "100004000000001";
constexpr const char* kBruno = "100004000000002";
constexpr const char* kZone = "videoPokerNorvelLobby";

class SocialStandIn : public ::testing::Test {
 protected:
  // Has to stay the first member: web and back ask it for its port while they are built.
  testsupport::ServerProcess server;
  httplib::Client web{"127.0.0.1", server.httpPort()};
  std::string back =
      "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/tombolix/videopoker/vendrake/oauth/index.html";

  /** Logs in on the login page as the member; gives the token of the redirect. */
  std::string tokenOf(const std::string& member, std::string* cookie = nullptr) {
    auto page = web.Get("/social/dialog/oauth?client_id=1&redirect_uri=" + httplib::detail::encode_query_param(back));
    EXPECT_TRUE(page && page->status == 200);
    const json choices = json::parse(page->body)["choices"];
    std::string href;
    for (const auto& choice : choices)
      if (choice["href"].get<std::string>().find("as=" + member) != std::string::npos) href = choice["href"];
    EXPECT_FALSE(href.empty());
    // The client does not follow redirects by default, so the 302 and its Location can be read
    // here.
    auto login = web.Get(href);
    EXPECT_TRUE(login && login->status == 302);
    const std::string location = login->get_header_value("Location");
    EXPECT_EQ(location.rfind(back + "#access_token=", 0), 0u) << location;
    // A Cookie header takes just the name and value, so the attributes from the first ';' on are
    // cut off.
    if (cookie)
      *cookie = login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
    // 13 is the length of "access_token=". From "#access_token=abc&x=1" this gives "abc"; with no
    // '&' the count runs past the end and substr takes the rest.
    const auto start = location.find("access_token=") + 13;
    return location.substr(start, location.find('&', start) - start);
  }

  httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  // The login answer goes out through a parameter, because callers look at refused logins too. The
  // caller owns the connection and keeps it for further requests.
  std::unique_ptr<RawClient> signedIn(const std::string& name, const std::string& token, ExtensionAnswer& answer) {
    auto client = std::make_unique<RawClient>(server.port(), server.cipherKey());
    client->versionCheck();
    answer = std::get<ExtensionAnswer>(*client->login(name, false, kZone, token));
    return client;
  }

  // Other messages may arrive before the answer, so they are read and dropped until one bears the
  // command's name. When receive gives nothing, an empty answer is returned.
  ExtensionAnswer ask(RawClient& client, const std::string& command, const std::vector<std::string>& params) {
    client.request(kZone, command, params, -1);
    for (;;) {
      auto message = client.receive();
      if (!message) return {};
      if (auto* answer = std::get_if<ExtensionAnswer>(&*message); answer && answer->data.command() == command)
        return *answer;
    }
  }

  // The game's answers carry objects as JSON text inside a field. Text that does not parse gives a
  // discarded value, not a parse exception.
  static json field(const ExtensionAnswer& answer, const char* name) {
    return json::parse(answer.data.getText(name), nullptr, false);
  }
};

TEST_F(SocialStandIn, MembersComeFromAnOwnerOnlyFileWrittenOnFirstStart) {
  struct stat info {};
  ASSERT_EQ(::stat((server.dataDir() / "social" / "players.json").c_str(), &info), 0);
  // The mask picks the bits of the group and of others: mode 0600 gives 0, while 0644 would give
  // 044.
  EXPECT_EQ(info.st_mode & 077, 0u);
  const std::string token = tokenOf(kAna);
  auto me = web.Get("/graph/me", bearer(token));
  ASSERT_TRUE(me);
  EXPECT_EQ(json::parse(me->body)["id"], kAna) << "ids wider than 32 bits stay text";
  auto friends = web.Get("/graph/me/friends", bearer(token));
  EXPECT_EQ(json::parse(friends->body)["data"].size(), 3u);
  // The token is read from the header only: in the address it is no credential.
  auto inQuery = web.Get("/graph/me?access_token=" + token);
  EXPECT_EQ(inQuery->status, 400);
  EXPECT_EQ(json::parse(inQuery->body)["error"]["code"], 190);
  EXPECT_EQ(server.log().find(token), std::string::npos) << "a token reached the log";
}

TEST_F(SocialStandIn, LoginAndDialogsRedirectOnlyToLoopbackAndPicturesArePngs) {
  auto foreign = web.Get("/social/dialog/oauth?client_id=1&redirect_uri=" +
                         httplib::detail::encode_query_param("http://example.com/steal"));
  EXPECT_EQ(foreign->status, 400);
  std::string cookie;
  tokenOf(kAna, &cookie);
  // The first request only shows the dialog; following its first choice is what sends, and the
  // redirect then names the recipient.
  auto dialog = web.Get("/social/dialog/apprequests?to=" + std::string(kBruno) +
                            "&message=hi&redirect_uri=" + httplib::detail::encode_query_param(back),
                        {{"Cookie", cookie}});
  ASSERT_EQ(dialog->status, 200);
  const auto send = json::parse(dialog->body)["choices"][0]["href"].get<std::string>();
  auto sent = web.Get(send, {{"Cookie", cookie}});
  EXPECT_NE(sent->get_header_value("Location").find("to[0]=" + std::string(kBruno)), std::string::npos);
  EXPECT_EQ(web.Get("/social/dialog/apprequests?redirect_uri=" + httplib::detail::encode_query_param(back))->status,
            403)
      << "a visitor who is not logged in sends nothing";

  // With redirect=false the answer is JSON with the picture's address, not a redirect to it. The
  // host is cut off that address because the client already has it and takes a path.
  auto picture = web.Get("/graph/" + std::string(kBruno) + "/picture?type=large&redirect=false");
  const std::string url = json::parse(picture->body)["data"]["url"];
  auto png = web.Get(url.substr(url.find("/graph/")));
  ASSERT_EQ(png->status, 200);
  // A PNG starts with one non-text byte and then these three letters.
  EXPECT_EQ(png->body.substr(1, 3), "PNG");
  // %2f decodes to a slash, so the name means ../server.sqlite3, outside the pictures, and has to
  // be unknown here.
  EXPECT_EQ(web.Get("/graph/pictures/..%2fserver.sqlite3")->status, 404);
}

TEST_F(SocialStandIn, TheGameServerTrustsASocialIdOnlyWithItsOwnToken) {
  const std::string ana = tokenOf(kAna);
  const std::string bruno = tokenOf(kBruno);
  ExtensionAnswer login;
  auto guest = signedIn("an_", "", login);
  const int guestId = field(login, "user")["id"];
  // The last parameter is the token. Two wrong ones come first, so the link made after them also
  // shows that a refusal does not block the right token.
  const auto forged = ask(*guest, "updateFBData", {kAna, "Ana", "", "", "forged"});
  EXPECT_EQ(forged.data.getInt("_err"), 18);
  EXPECT_EQ(ask(*guest, "updateFBData", {kAna, "Ana", "", "", bruno}).data.getInt("_err"), 18)
      << "another member's token";
  const auto linked = ask(*guest, "updateFBData", {kAna, "Ana", "", "", ana});
  EXPECT_EQ(field(linked, "_user")["id"], guestId) << "the guest's progress is the social player's";

  // No token, an unknown one and another member's: each has to give user id -1, even though the
  // account is linked by now.
  for (const std::string& token : {std::string(), std::string("forged"), bruno}) {
    ExtensionAnswer refused;
    signedIn(std::string("fb_") + kAna, token, refused);
    EXPECT_EQ(field(refused, "user")["id"], -1) << "token '" << token.substr(0, 3) << "'";
  }
  ExtensionAnswer accepted;
  signedIn(std::string("fb_") + kAna, ana, accepted);
  EXPECT_EQ(field(accepted, "user")["id"], guestId);

  // A friend on the social network who plays here is a friend in the game.
  ExtensionAnswer other;
  // Bruno has to be linked to a player of his own first: the game then gives Ana one friend,
  // although the graph lists three for her.
  auto second = signedIn("an_", "", other);
  ask(*second, "updateFBData", {kBruno, "Bruno", "", "", bruno});
  auto anaAgain = signedIn(std::string("fb_") + kAna, ana, accepted);
  const json friends = field(ask(*anaAgain, "getFBFriends", {}), "_friends");
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0]["idFacebook"], kBruno);

  // A logout ends the token.
  web.Get("/social/m/logout.php?confirm=1", bearer(ana));
  EXPECT_EQ(web.Get("/graph/me", bearer(ana))->status, 400);
}

TEST_F(SocialStandIn, FriendsComeAPageAtATimeWithPagingAddressesOnTheGraphAndNoToken) {
  const std::string token = tokenOf(kAna);
  const std::string graph = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/graph";
  // Three friends at two a page: offset 0 gives two, offset 2 gives the last one, and the way back
  // is offset 2 - 2 = 0.
  const json first = json::parse(web.Get("/graph/me/friends?limit=2", bearer(token))->body);
  ASSERT_EQ(first["data"].size(), 2u);
  EXPECT_EQ(first["data"][0]["id"], kBruno);
  EXPECT_FALSE(first["paging"].contains("previous"));
  const std::string next = first["paging"]["next"];
  EXPECT_EQ(next, graph + "/me/friends?limit=2&offset=2");
  const json second = json::parse(web.Get(next.substr(next.find("/graph")), bearer(token))->body);
  ASSERT_EQ(second["data"].size(), 1u);
  EXPECT_FALSE(second["paging"].contains("next"));
  EXPECT_EQ(second["paging"]["previous"], graph + "/me/friends?limit=2&offset=0");
  EXPECT_EQ(json::parse(web.Get("/graph/me/friends", bearer(token))->body)["data"].size(), 3u)
      << "a short list is one page";
  EXPECT_EQ(first.dump().find(token), std::string::npos);
}

TEST_F(SocialStandIn, AMemberDeletesOnlyHisOwnPosts) {
  const std::string ana = tokenOf(kAna);
  const std::string bruno = tokenOf(kBruno);
  const auto postOne = [&] {
    return json::parse(web.Post("/graph/me/feed", bearer(ana), "message=hi", "application/x-www-form-urlencoded")->body)
        .value("id", "");
  };
  const std::string first = postOne();
  const std::string second = postOne();
  // Bruno tries while the post still exists; after the removal a 404 would say nothing about whose
  // post it is.
  EXPECT_EQ(web.Delete("/graph/" + first, bearer(bruno))->status, 403) << "another member's post";
  auto removed = web.Delete("/graph/" + first, bearer(ana));
  ASSERT_EQ(removed->status, 200);
  EXPECT_EQ(json::parse(removed->body)["success"], true);
  EXPECT_EQ(web.Delete("/graph/" + first, bearer(ana))->status, 404) << "gone";
  const json feed = json::parse(web.Get("/graph/me/feed", bearer(ana))->body)["data"];
  ASSERT_EQ(feed.size(), 1u);
  EXPECT_EQ(feed[0]["id"], second) << "the other post keeps its id";
  EXPECT_EQ(web.Post("/graph/" + second, bearer(ana), "method=delete", "application/x-www-form-urlencoded")->status,
            200)
      << "the form's way of deleting";
}

TEST_F(SocialStandIn, QueriesBatchesAndRestMethodsAnswerForTheTokensMember) {
  const std::string token = tokenOf(kAna);
  const auto get = [&](const std::string& path) {
    auto answer = web.Get(path, bearer(token));
    return std::make_pair(answer->status, json::parse(answer->body, nullptr, false));
  };
  const std::string friendsQuery = "SELECT uid2 FROM friend WHERE uid1 = me()";
  auto [status, fql] = get("/graph/fql?q=" + httplib::detail::encode_query_param(
                                                 "SELECT name FROM user WHERE uid IN (" + friendsQuery + ")"));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(fql["data"].size(), 3u);
  const json named{{"me", "SELECT name FROM user WHERE uid = me()"}, {"friends", friendsQuery}};
  auto [multiStatus, multi] = get("/graph/fql?q=" + httplib::detail::encode_query_param(named.dump()));
  ASSERT_EQ(multiStatus, 200);
  ASSERT_EQ(multi["data"].size(), 2u);
  // A json object keeps its keys sorted, so "friends" is sent before "me" although written after
  // it, and "me" is the second result.
  EXPECT_EQ(multi["data"][1]["name"], "me");
  EXPECT_EQ(multi["data"][1]["fql_result_set"][0]["name"], "Ana Ferrer");
  auto [badStatus, bad] = get("/graph/fql?q=" + httplib::detail::encode_query_param("SELECT name FROM user"));
  EXPECT_EQ(badStatus, 400);
  EXPECT_EQ(bad["error"]["code"], 601);

  // One part for each outcome: two reads, a write, an unknown path and a part with wrong types.
  // The answers keep this order and each has its own code, so the batch as a whole is still 200.
  const json parts =
      json::array({{{"method", "GET"}, {"relative_url", "me"}},
                   {{"method", "GET"}, {"relative_url", "me/friends?limit=1"}},
                   {{"method", "POST"}, {"relative_url", "me/feed"}, {"body", "message=from%20a%20batch"}},
                   {{"method", "GET"}, {"relative_url", "nowhere"}},
                   {{"method", 7}, {"relative_url", json::array()}}});
  // The write's body is a form of its own inside the batch's form, so the batch is encoded once
  // more and the inner %20 survives the outer decoding.
  auto batch = web.Post("/graph/", bearer(token), "batch=" + httplib::detail::encode_query_param(parts.dump()),
                        "application/x-www-form-urlencoded");
  ASSERT_EQ(batch->status, 200);
  const json answers = json::parse(batch->body);
  ASSERT_EQ(answers.size(), 5u);
  // A part's body is text that holds JSON, so it is parsed a second time.
  EXPECT_EQ(json::parse(answers[0]["body"].get<std::string>())["id"], kAna);
  EXPECT_EQ(json::parse(answers[1]["body"].get<std::string>())["data"].size(), 1u);
  EXPECT_EQ(answers[2]["code"], 200);
  EXPECT_EQ(answers[3]["code"], 404);
  EXPECT_EQ(answers[4]["code"], 400) << "a malformed part is refused on its own";
  EXPECT_EQ(json::parse(get("/graph/me/feed").second.dump())["data"][0]["message"], "from a batch");

  // The answer is a bare JSON string, not an object.
  EXPECT_EQ(get("/graph/method/users.getLoggedInUser?format=json").second, kAna);
  EXPECT_EQ(get("/graph/method/friends.get?format=json").second.size(), 3u);
  const json info =
      get("/graph/method/users.getInfo?format=json&fields=name&uids=" + std::string(kBruno) + ",100004000000005")
          .second;
  EXPECT_EQ(info, json::parse(R"([{"uid":"100004000000002","name":"Bruno Sala"}])")) << "a stranger is not shown";
  EXPECT_EQ(get("/graph/method/admin.getAll?format=json").first, 400);

  EXPECT_EQ(web.Get("/graph/method/friends.get?format=json")->status, 400) << "no token, no answer";
  // Without a token the whole batch is refused with 400, not answered part by part under a 200.
  EXPECT_EQ(web.Post("/graph/", httplib::Headers{}, "batch=" + httplib::detail::encode_query_param(parts.dump()),
                     "application/x-www-form-urlencoded")
                ->status,
            400);
}

}  // namespace
