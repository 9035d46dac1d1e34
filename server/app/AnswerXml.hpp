#pragma once

#include <string>

#include "server/ext/Answer.hpp"

namespace server::app {

/**
 * Writes an answer as the XML message the client reads,
 * `<msg t='xt'><body action='xtRes' r='ROOM'><![CDATA[<dataObj>…</dataObj>]]></body></msg>`, straight
 * from its fields into `out` (appended), with no record or document built on the way. The fields come
 * in the order of their names, as a record lists them; texts are escaped, so "]]>" never ends the CDATA.
 */
void appendXmlAnswer(std::string& out, const ext::Answer& answer, int fromRoom);

}  // namespace server::app
