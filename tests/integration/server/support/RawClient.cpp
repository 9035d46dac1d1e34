/*
 * Talks to a server on the loopback address over one TCP socket, with no event loop: each call
 * sends or waits in the test's own thread. Outgoing text gets a NUL terminator and goes out
 * through sendRaw(). Incoming bytes are gathered in the splitter until it holds a whole message,
 * which receive() decodes. The login and version steps are a send followed by one receive, so a
 * message still unread from before would be taken as their answer.
 */
#include "support/RawClient.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/sfs/protocol/ExtensionRequest.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"

namespace testsupport {

using platform::sfs::protocol::MessageDecoder;
using platform::sfs::protocol::SystemMessage;

RawClient::RawClient(std::uint16_t port, const std::string& cipherKey)
    : _cipher(platform::cipher::Aes128Ecb::fromHexKey(cipherKey).value()) {
  _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (_fd < 0 || connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to the server");
  }
}

RawClient::~RawClient() { close(_fd); }

// One send may take only part of the bytes, so the loop drops what was accepted and goes on with
// the rest. MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE that would
// end the test program.
void RawClient::sendRaw(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) {
      return;  // the server closed; the test sees it on the next read
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void RawClient::send(std::string_view message) {
  std::string framed(message);
  framed.push_back('\0');
  sendRaw(framed);
}

std::optional<RawClient::Message> RawClient::receive(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The splitter is asked before the socket, so messages that came together in one read are handed
  // out one per call, even after the server has closed.
  while (!_splitter.hasMessage()) {
    // Worked out again on each pass, so a message arriving in small pieces cannot stretch the wait
    // beyond the limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{_fd, POLLIN, 0};
    if (_closed || left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      return std::nullopt;
    }
    char buffer[8192];
    const ssize_t n = recv(_fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      _closed = true;
      return std::nullopt;
    }
    if (!_splitter.feed(std::string_view(buffer, static_cast<std::size_t>(n))).ok()) {
      throw std::runtime_error("the server sent an oversized message");
    }
  }
  auto decoded = MessageDecoder::decodeFromServer(_splitter.pop());
  if (!decoded) {
    throw std::runtime_error("the server sent a malformed message: " + decoded.error().message);
  }
  return std::move(*decoded);
}

// Messages that arrive while waiting are read and dropped. An empty result from receive() means
// either a close or no time left, and the loop condition tells the two apart.
bool RawClient::closedByServer(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!_closed && std::chrono::steady_clock::now() < deadline) {
    if (!receive(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
      continue;
    }
  }
  return _closed;
}

std::optional<RawClient::Message> RawClient::versionCheck(std::string_view version) {
  send(SystemMessage::verChk(version));
  return receive();
}

std::optional<RawClient::Message> RawClient::login(std::string_view name, bool plain, std::string_view zone,
                                                   std::string_view password) {
  // An empty password is sent as empty text and not enciphered, so the server sees that none was
  // given.
  send(SystemMessage::login(zone, plain ? std::string(name) : encipher(name),
                            password.empty() ? "" : encipher(password)));
  return receive();
}

void RawClient::request(std::string_view extension, std::string_view command, const std::vector<std::string>& params,
                        int room) {
  // The command and each parameter are enciphered separately; the extension name and room number
  // travel in plain form.
  platform::sfs::protocol::ExtensionRequest wire{std::string(extension), encipher(command), room, {}};
  for (const auto& param : params) wire.params.push_back(encipher(param));
  send(wire.build().value());
}

}  // namespace testsupport
