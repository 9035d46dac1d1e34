#pragma once

#include <string>
#include <string_view>

namespace platform::sfs::protocol {

/** Writing text into the protocol's XML messages, and the extra entity pass the system texts get. */
class XmlText {
 public:
  /** Text for an attribute or element: & < > ' " as entities, other control characters as &#xHH;. */
  static std::string escape(std::string_view text);
  /** The text in a CDATA section; a "]]>" inside is split over two sections so it cannot end it early. */
  static std::string cdata(std::string_view text);
  /**
   * Undoes the five named entities and &#xHH; / &#NN; references once more. System texts (administrator
   * messages) are entity-encoded inside their CDATA; this gives the plain text back. Unknown or
   * malformed references stay as they are.
   */
  static std::string decodeEntities(std::string_view text);
};

}  // namespace platform::sfs::protocol
