/*
 * Turns a raw client message into an `IncomingMessage`: the text is decoded first, then an
 * extension request has its command and parameters deciphered with the reader's own cipher.
 * Failures do not reach the caller as errors but are stored in the message, as `Malformed` or as a
 * refusal within the request.
 */
#include "server/app/RequestReader.hpp"

#include "platform/sfs/protocol/MessageDecoder.hpp"
#include "platform/sfs/protocol/Utf8.hpp"
#include "server/ext/ServerErrors.hpp"

namespace server::app {

using platform::base::Error;
using platform::base::Result;
using platform::sfs::protocol::MessageDecoder;

namespace {

/**
 * Whether the deciphered text is UTF-8 an XML answer can carry: no control character but tab, line
 * feed and carriage return (a NUL or an escape would make the answer not well-formed), no U+FFFE/U+FFFF.
 */
bool isAnswerableText(std::string_view text) {
  if (!platform::sfs::protocol::Utf8::isValid(text)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, since where `char` is signed the bytes of multi-byte characters would be negative
    // and count as control characters below.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    // U+FFFE is EF BF BE and U+FFFF is EF BF BF; masking the last byte with 0xFE turns both into
    // BE. U+FFFD, ending in BD, gives BC and passes.
    if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
      return false;
    }
  }
  return true;
}

}  // namespace

Result<DecipheredRequest> decipher(const platform::cipher::Aes128Ecb& cipher,
                                   const platform::sfs::protocol::ExtensionRequest& wire) {
  auto command = cipher.decryptFromHex(wire.command);
  if (!command || command->empty() || !isAnswerableText(*command)) {
    return Error{ext::GENERAL_ERROR, "the command cannot be deciphered"};
  }
  DecipheredRequest deciphered{ext::Request{wire.extension, std::move(*command), wire.roomId, {}}, std::nullopt};
  deciphered.request.params.reserve(wire.params.size());
  for (std::size_t i = 0; i < wire.params.size(); ++i) {
    auto param = cipher.decryptFromHex(wire.params[i]);
    if (!param || !isAnswerableText(*param)) {
      // Counted from 1, so a failure at index 0 names parameter 1. The loop stops here, leaving in
      // `params` just those before it.
      deciphered.refusal = Error{ext::GENERAL_ERROR, "parameter " + std::to_string(i + 1) + " cannot be deciphered"};
      break;
    }
    deciphered.request.params.push_back(std::move(*param));
  }
  return deciphered;
}

std::unique_ptr<net::Inbound> RequestReader::read(std::string message) {
  auto incoming = std::make_unique<IncomingMessage>();
  auto decoded = MessageDecoder::decodeFromClient(message);
  if (!decoded) {
    incoming->content = IncomingMessage::Malformed{"malformed message: " + decoded.error().message};
  } else if (auto* system = std::get_if<platform::sfs::protocol::SystemMessage>(&*decoded)) {
    incoming->content = std::move(*system);
  } else if (auto* wire = std::get_if<platform::sfs::protocol::ExtensionRequest>(&*decoded)) {
    auto request = decipher(_cipher, *wire);
    if (request) {
      incoming->content = std::move(*request);
    } else {
      incoming->content = IncomingMessage::Malformed{"malformed request: " + request.error().message};
    }
  } else if (message.empty() || message.front() == '<' || message.front() == '{') {
    // A policy request, XML or JSON requests.
    incoming->content = IncomingMessage::Ignored{std::get<MessageDecoder::Ignored>(*decoded).what};
  } else {
    // The decoder ignored this text too, but it is not empty and starts with neither '<' nor '{',
    // so it counts as garbage.
    incoming->content = IncomingMessage::Malformed{"malformed message: no known format"};
  }
  return incoming;
}

}  // namespace server::app
