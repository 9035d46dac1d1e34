#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"
#include "platform/sfs/protocol/MessageSplitter.hpp"

namespace testsupport {

/**
 * A bare protocol client for server tests: writes whatever it is told (also garbage) and reads whole
 * messages back, each read bounded by a deadline. Extension requests are enciphered with the key given.
 */
class RawClient {
 public:
  using Message = platform::sfs::protocol::MessageDecoder::FromServer;

  RawClient(std::uint16_t port, const std::string& cipherKey);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  /** Sends the text followed by a NUL. */
  void send(std::string_view message);
  /** Sends bytes as they are (no NUL added). */
  void sendRaw(std::string_view bytes);
  /** The next whole message, decoded; none when nothing came in time or the server closed. */
  std::optional<Message> receive(std::chrono::milliseconds limit = std::chrono::seconds(5));
  /** True once the server has closed the connection (waits up to the limit for it). */
  bool closedByServer(std::chrono::milliseconds limit = std::chrono::seconds(5));

  std::string encipher(std::string_view text) const { return _cipher.encryptToHex(text); }

  // The conversation's usual steps; each gives what the server answered.
  std::optional<Message> versionCheck(std::string_view version = "158");
  /** Zone login with the enciphered name (or exactly `nick` when `plain`) and the enciphered password. */
  std::optional<Message> login(std::string_view name, bool plain = false,
                               std::string_view zone = "videoPokerNorvelLobby", std::string_view password = "");
  /** `%xt%EXT%enc(cmd)%room%enc(p)...%`. */
  void request(std::string_view extension, std::string_view command, const std::vector<std::string>& params, int room);

 private:
  int _fd = -1;
  platform::cipher::Aes128Ecb _cipher;
  platform::sfs::protocol::MessageSplitter _splitter;
  bool _closed = false;
};

}  // namespace testsupport
