#pragma once

#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"

namespace platform::sfs::protocol {

/**
 * The XML object format of extension answers: a `<dataObj>` of `<var n='key' t='b|n|s|x'>` values and
 * nested `<obj o='key' t='o|a'>` objects and arrays (array members named by their index).
 */
class DataObject {
 public:
  /** Nesting beyond this is refused, so hostile input cannot run the decoder out of stack. */
  static constexpr int kMaxDepth = 32;

  static base::Result<SfsObject> decode(std::string_view xml);
  static std::string encode(const SfsObject& record);
};

}  // namespace platform::sfs::protocol
