#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/TextRun.hpp"

namespace platform::display {

/**
 * The HTML subset of text fields: <b>, <i>, <br>, <font color="#RRGGBB" size="N" face="...">,
 * <p align="...">, and the entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones. Unknown tags
 * are ignored; a '<' or '&' that starts no tag or entity stays as text.
 *
 * Reads `html` into text and runs; text outside every tag has the format `base`. */
StyledText readHtml(std::string_view html, const TextFormat& base);
/** Writes the runs of `text` as HTML, each as a <p> with a <font> (and <b>, <i>) around it. */
std::string writeHtml(std::string_view text, const std::vector<TextRun>& runs);

}  // namespace platform::display
