// The local server's web host: the status and version files the client's start-up checks read.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "platform/cipher/Base64.hpp"
#include "platform/cipher/Ed25519.hpp"
#include "server/store/PurchaseProofs.hpp"
#include "support/ServerProcess.hpp"

namespace {

// Ends in a slash, so a file name can be appended as it is.
constexpr const char* kFolder = "/tombolix/videopoker/vendrake/shared/";

// Each test gets a new fixture, and so its own server process and data folder: a file changed in
// one test is not seen by another. The server is declared before the client because members are
// initialised in declaration order and the client's initialiser asks the server for its port.
class WebHostTest : public ::testing::Test {
 protected:
  testsupport::ServerProcess server;
  httplib::Client client{"127.0.0.1", server.httpPort()};

  // The result tests false when no HTTP answer came at all, which is different from an error
  // status. Callers therefore assert on it before they read the status or body.
  httplib::Result get(const std::string& name) { return client.Get(std::string(kFolder) + name); }
};

// The test puts nothing in the web folder, so the server itself must have supplied these files by
// the time it reports its port. Bodies are compared whole, final newline included.
TEST_F(WebHostTest, ServesAServerThatIsUpAndTheCurrentVersionForEveryPlatform) {
  auto status = get("status.txt");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->status, 200);
  EXPECT_EQ(status->body, "1\n");
  for (const char* file :
       {"version_android.txt", "version_ipad.txt", "version_ios.txt", "version_web.txt", "version.txt"}) {
    auto version = get(file);
    ASSERT_TRUE(version) << file;
    EXPECT_EQ(version->body, "111\n") << file;
  }
}

TEST_F(WebHostTest, AnOperatorChangesAFileAndTheNextRequestSeesIt) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the request goes out. A named stream could still hold the text in its buffer.
  std::ofstream(server.dataDir() / "web" / "status.txt", std::ios::trunc) << "0\n";
  auto status = get("status.txt");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->body, "0\n");
}

TEST_F(WebHostTest, AnythingButTheSixFilesIsNotFound) {
  // This file does exist in the web folder, so a 404 for it means that being on disk is not enough
  // for a name to be served.
  std::ofstream(server.dataDir() / "web" / "secret.txt") << "no";
  // The paths are an existing file outside the set, a parent step written plainly, the same step
  // percent-encoded (%2e%2e is ".."), a served name without its folder, and the database's file
  // name.
  for (const std::string& path : {std::string(kFolder) + "secret.txt", std::string(kFolder) + "../status.txt",
                                  std::string(kFolder) + "%2e%2e/web/status.txt", std::string("/status.txt"),
                                  std::string(kFolder) + "server.sqlite3"}) {
    auto answer = client.Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
  }
}

}  // namespace

namespace {

using nlohmann::json;

// Reuses the server and client of the web host tests, since the store endpoints answer on the same
// HTTP port. The helpers record a failed expectation and return what they have, because gtest's
// ASSERT macros cannot be used in a function that returns a value.
class StoreEndpointsTest : public WebHostTest {
 protected:
  // Refusals carry a JSON body too, so the body is parsed whatever the status; a test that expects
  // a 400 can still read "ok" and "error" from the result. With no answer there is nothing to
  // dereference, hence the early return.
  json post(const std::string& path, const httplib::Params& fields, int expected = 200) {
    auto answer = client.Post(path.c_str(), fields);
    EXPECT_TRUE(answer) << path;
    if (!answer) return json();
    EXPECT_EQ(answer->status, expected) << path << ": " << answer->body;
    // The last argument turns parse exceptions off: a body that is not JSON gives a discarded
    // value instead of ending the test with a throw.
    return json::parse(answer->body, nullptr, false);
  }
  json getJson(const std::string& path) {
    auto answer = client.Get(path.c_str());
    EXPECT_TRUE(answer && answer->status == 200) << path;
    return answer ? json::parse(answer->body, nullptr, false) : json();
  }
  // Reads the key from the server's data folder on each call, so signatures are checked against
  // what the server published and not against a key the test holds.
  platform::cipher::Ed25519Verifier publicKey() {
    return platform::cipher::Ed25519Verifier::fromBase64(server.storePublicKey()).value();
  }
};

TEST_F(StoreEndpointsTest, AStoreListsItsProductsAtTheCataloguePrices) {
  // Three ids are asked for and the middle one is unknown, so two products come back with chips2
  // first. The size is asserted before indexing, as reading past the end of a const JSON array is
  // undefined.
  const auto products = getJson(
      "/store/products?store=googleplay&ids=videopoker.chips2,videopoker.nothing,videopoker.unlock2")["products"];
  ASSERT_EQ(products.size(), 2u) << "unknown ids are left out";
  EXPECT_EQ(products[0]["productId"], "videopoker.chips2");
  EXPECT_EQ(products[0]["price"], "4.99");
  EXPECT_EQ(products[0]["currency"], "EUR");
  EXPECT_EQ(products[0]["localizedPrice"], "4.99 €");
  EXPECT_TRUE(getJson("/store/products?store=appstore&ids=nothing")["products"].empty());
}

TEST_F(StoreEndpointsTest, AChargeIsSignedStaysPendingUntilConsumedAndIsConsumedOnce) {
  auto charged = post("/store/charge",
                      {{"store", "appstore"}, {"productId", "videopoker.chips1"}, {"quantity", "1"}, {"payload", "p"}});
  ASSERT_TRUE(charged["ok"].get<bool>());
  // Kept as the exact text received, because the signature covers these bytes. Parsing and writing
  // it out again could change the key order or spacing and the check would fail.
  const std::string data = charged["purchaseData"];
  const auto signature = platform::cipher::Base64::decode(charged["signature"].get<std::string>());
  ASSERT_TRUE(signature);
  EXPECT_TRUE(publicKey().verify(data, *signature)) << "signed by the key the data folder publishes";
  const auto purchase = json::parse(data);
  EXPECT_EQ(purchase["productId"], "videopoker.chips1");
  EXPECT_EQ(purchase["price"], "0.99");
  EXPECT_EQ(purchase["payload"], "p");

  const auto pending = getJson("/store/pending?store=appstore")["purchases"];
  ASSERT_EQ(pending.size(), 1u);
  // The pending list must repeat the signed text byte for byte, so that the signature given with
  // the charge still fits it.
  EXPECT_EQ(pending[0]["purchaseData"], data);
  EXPECT_TRUE(getJson("/store/pending?store=googleplay")["purchases"].empty()) << "each store has its own";

  // The token is found inside the signed data, not beside it in the charge's answer, and is what a
  // consume request names.
  const std::string token = purchase["token"];
  EXPECT_TRUE(post("/store/consume", {{"token", token}})["ok"].get<bool>());
  EXPECT_TRUE(getJson("/store/pending?store=appstore")["purchases"].empty());
  EXPECT_FALSE(post("/store/consume", {{"token", token}}, 400)["ok"].get<bool>()) << "consumed once";
  EXPECT_FALSE(post("/store/consume", {{"token", "never"}}, 400)["ok"].get<bool>());
}

TEST_F(StoreEndpointsTest, UnknownProductsAndStoresAreNotCharged) {
  // Each set of fields breaks one thing: an unknown product, an unknown store, a quantity that is
  // not a number, and no store at all.
  for (const auto& fields :
       {httplib::Params{{"store", "googleplay"}, {"productId", "videopoker.gold"}},
        httplib::Params{{"store", "web"}, {"productId", "videopoker.chips1"}},
        httplib::Params{{"store", "googleplay"}, {"productId", "videopoker.chips1"}, {"quantity", "x"}},
        httplib::Params{{"productId", "videopoker.chips1"}}}) {
    const auto answer = post("/store/charge", fields, 400);
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_FALSE(answer["error"].get<std::string>().empty());
  }
  // Two of the refused charges named this store, so an empty list shows that a refusal leaves no
  // purchase behind.
  EXPECT_TRUE(getJson("/store/pending?store=googleplay")["purchases"].empty());
}

TEST_F(StoreEndpointsTest, ThePagesPaymentIsASignedRequestAndThePaymentReportGoesToTheLog) {
  // The web page names a product by a path, not by the store id used above; the path ending in
  // chips2 gives the same 4.99 price as videopoker.chips2.
  const auto paid = post("/payments/web/charge",
                         {{"request_id", "77"}, {"product", "/tombolix/videopoker/vendrake/products/chips2"}});
  // The payment is checked with the same published key as the store purchases. The request id was
  // sent as the text "77" and comes back from the signed request as a number.
  const auto payment = server::store::WebPayment::verify(paid["signed_request"].get<std::string>(), publicKey());
  ASSERT_TRUE(payment);
  EXPECT_EQ(payment->requestId, 77);
  EXPECT_EQ(payment->amount, "4.99");
  post("/payments/web/charge", {{"request_id", "77"}, {"product", "/elsewhere"}}, 400);

  // Sent with the client directly, because post() would also parse the body as JSON and only the
  // status matters here.
  auto report = client.Post(
      "/tombolix/checkPaymentError.php",
      httplib::Params{{"user", "an_57"}, {"platform", "web"}, {"error", "false"}, {"0", "web"}, {"1", "signed"}});
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
  // The fields named "0" and "1" are the two items listed in brackets, while user, platform and
  // error are reported by name. The log is read once without waiting, so the line must be in the
  // file before the server answers.
  EXPECT_NE(server.log().find("payment report: user an_57, platform web, error false, 2 item(s) [web, signed]"),
            std::string::npos)
      << server.log();
}

}  // namespace

// The notifications' pictures: the operator's own in web/notifications/ first, else the drawn one; any
// other name is not found.
TEST(WebHostNotifications, ServesTheOperatorsPictureBeforeTheDrawnOne) {
  testsupport::ServerProcess server;
  httplib::Client client{"127.0.0.1", server.httpPort()};
  const std::string folder = "/tombolix/videopoker/vendrake/notifications/";
  auto drawn = client.Get(folder + "rank_es.png");
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->status, 200);
  EXPECT_EQ(drawn->get_header_value("Content-Type"), "image/png");
  // A PNG file starts with the byte 0x89 followed by the letters "PNG", so the three characters
  // from index 1 identify the format.
  EXPECT_EQ(drawn->body.substr(1, 3), "PNG");
  // Opening an output stream does not create missing folders, so the folder has to be there before
  // the file is written.
  std::filesystem::create_directories(server.dataDir() / "web" / "notifications");
  // The content is plain text on purpose of the comparison below: it cannot be mistaken for the
  // drawn picture, and the server must return it unchanged.
  std::ofstream(server.dataDir() / "web" / "notifications" / "rank_es.png", std::ios::binary) << "operator's";
  auto own = client.Get(folder + "rank_es.png");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->body, "operator's");
  // An unknown name, a parent step with its slash encoded as %2F that points at an existing file,
  // and a known picture under another extension.
  for (const char* name : {"missing.png", "..%2Fstatus.txt", "rank_es.jpg"}) {
    auto other = client.Get(folder + name);
    ASSERT_TRUE(other) << name;
    EXPECT_EQ(other->status, 404) << name;
  }
}
