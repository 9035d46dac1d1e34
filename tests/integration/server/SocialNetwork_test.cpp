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

constexpr const char* kAna = "100004000000001";
constexpr const char* kBruno = "100004000000002";
constexpr const char* kZone = "videoPokerNorvelLobby";

class SocialStandIn : public ::testing::Test {
 protected:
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
    auto login = web.Get(href);
    EXPECT_TRUE(login && login->status == 302);
    const std::string location = login->get_header_value("Location");
    EXPECT_EQ(location.rfind(back + "#access_token=", 0), 0u) << location;
    if (cookie)
      *cookie = login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
    const auto start = location.find("access_token=") + 13;
    return location.substr(start, location.find('&', start) - start);
  }

  httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  std::unique_ptr<RawClient> signedIn(const std::string& name, const std::string& token, ExtensionAnswer& answer) {
    auto client = std::make_unique<RawClient>(server.port(), server.cipherKey());
    client->versionCheck();
    answer = std::get<ExtensionAnswer>(*client->login(name, false, kZone, token));
    return client;
  }

  ExtensionAnswer ask(RawClient& client, const std::string& command, const std::vector<std::string>& params) {
    client.request(kZone, command, params, -1);
    for (;;) {
      auto message = client.receive();
      if (!message) return {};
      if (auto* answer = std::get_if<ExtensionAnswer>(&*message); answer && answer->data.command() == command)
        return *answer;
    }
  }

  static json field(const ExtensionAnswer& answer, const char* name) {
    return json::parse(answer.data.getText(name), nullptr, false);
  }
};

TEST_F(SocialStandIn, MembersComeFromAnOwnerOnlyFileWrittenOnFirstStart) {
  struct stat info {};
  ASSERT_EQ(::stat((server.dataDir() / "social" / "players.json").c_str(), &info), 0);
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

  auto picture = web.Get("/graph/" + std::string(kBruno) + "/picture?type=large&redirect=false");
  const std::string url = json::parse(picture->body)["data"]["url"];
  auto png = web.Get(url.substr(url.find("/graph/")));
  ASSERT_EQ(png->status, 200);
  EXPECT_EQ(png->body.substr(1, 3), "PNG");
  EXPECT_EQ(web.Get("/graph/pictures/..%2fserver.sqlite3")->status, 404);
}

TEST_F(SocialStandIn, TheGameServerTrustsASocialIdOnlyWithItsOwnToken) {
  const std::string ana = tokenOf(kAna);
  const std::string bruno = tokenOf(kBruno);
  ExtensionAnswer login;
  auto guest = signedIn("an_", "", login);
  const int guestId = field(login, "user")["id"];
  const auto forged = ask(*guest, "updateFBData", {kAna, "Ana", "", "", "forged"});
  EXPECT_EQ(forged.data.getInt("_err"), 18);
  EXPECT_EQ(ask(*guest, "updateFBData", {kAna, "Ana", "", "", bruno}).data.getInt("_err"), 18)
      << "another member's token";
  const auto linked = ask(*guest, "updateFBData", {kAna, "Ana", "", "", ana});
  EXPECT_EQ(field(linked, "_user")["id"], guestId) << "the guest's progress is the social player's";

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

}  // namespace
