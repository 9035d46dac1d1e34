#pragma once

namespace platform::sfs::protocol {

/** Codes of the errors the protocol codecs report in `platform::base::Error::code`. */
enum ProtocolError : int {
  kMessageTooLarge = 100,
  kBadUtf8 = 101,
  kMalformedXml = 102,
  kMalformedJson = 103,
  kMalformedMessage = 104,
  kUnsafeField = 105,
  kTooDeep = 106,
};

}  // namespace platform::sfs::protocol
