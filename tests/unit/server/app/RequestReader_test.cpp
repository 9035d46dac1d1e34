/*
 * Feeds raw client messages to a RequestReader and checks which alternative of the content variant
 * each one becomes. A readable system message or request is passed on, other known formats are
 * marked ignored, and anything unreadable is malformed. A request with a bad parameter still
 * counts as a request but carries a refusal.
 */
#include "server/app/RequestReader.hpp"

#include <gtest/gtest.h>

namespace {

using platform::cipher::Aes128Ecb;
using platform::sfs::protocol::ExtensionRequest;
using platform::sfs::protocol::SystemMessage;
using server::app::DecipheredRequest;
using server::app::IncomingMessage;

constexpr const char* kKey = "00112233445566778899aabbccddeeff";

Aes128Ecb cipher() { return Aes128Ecb::fromHexKey(kKey).value(); }

// The result is cast to IncomingMessage to reach its content, then moved out, because the reader
// and its result end with this function.
IncomingMessage read(const std::string& message) {
  server::app::RequestReader reader(cipher());
  auto read = reader.read(message);
  return std::move(static_cast<IncomingMessage&>(*read));
}

std::string requestOf(const std::string& command, const std::vector<std::string>& params) {
  const Aes128Ecb c = cipher();
  ExtensionRequest wire{"VIDEO_POKER_1", command.empty() ? "nothex" : c.encryptToHex(command), 2, {}};
  for (const auto& param : params) wire.params.push_back(param == "?" ? "0f" : c.encryptToHex(param));
  return wire.build().value();
}

}  // namespace

TEST(RequestReader, TellsWhatTheLoopServesFromWhatClosesTheConnection) {
  // The first four follow the order of the variant's alternatives, as their values are compared
  // with index(). Refused is extra: it shares index 3 with Request and is told apart by the
  // refusal.
  enum Kind { Malformed, Ignored, System, Request, Refused };
  const struct {
    const char* what;
    std::string message;
    Kind kind;
  } cases[] = {
      {"a system message", SystemMessage::verChk("158"), System},
      {"a request", requestOf("getSecondHand", {"41", ""}), Request},
      {"a request with an undecipherable parameter", requestOf("getSecondHand", {"41", "?"}), Refused},
      {"an undecipherable command", requestOf("", {}), Malformed},
      {"a command holding a NUL", requestOf(std::string("get\0Hand", 8), {}), Malformed},
      {"broken XML", "<msg t='sys'><body", Malformed},
      {"text of no known format", "hello", Malformed},
      {"a JSON request", "{\"t\":\"xt\"}", Ignored},
      {"a policy request", "<policy-file-request/>", Ignored},
  };
  for (const auto& c : cases) {
    const IncomingMessage incoming = read(c.message);
    ASSERT_EQ(incoming.content.index(), c.kind == Refused ? std::size_t(Request) : std::size_t(c.kind)) << c.what;
    if (const auto* request = std::get_if<DecipheredRequest>(&incoming.content)) {
      EXPECT_EQ(request->request.extension, "VIDEO_POKER_1") << c.what;
      EXPECT_EQ(request->request.command, "getSecondHand") << c.what;
      EXPECT_EQ(request->request.roomId, 2) << c.what;
      EXPECT_EQ(request->refusal.has_value(), c.kind == Refused) << c.what;
      if (c.kind == Request) {
        EXPECT_EQ(request->request.params, (std::vector<std::string>{"41", ""}));
      }
    }
  }
}
