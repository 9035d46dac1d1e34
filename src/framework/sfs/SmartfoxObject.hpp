#pragma once

#include <string>

namespace framework::sfs {

/**
 * The connection record of a session: filled by its creator before the session is built. The
 * session keeps it shared, so `changeRoom` and `changeZone` write into the creator's record.
 */
struct SmartfoxObject {
  std::string ipAddress;
  int port = -1;
  /** The zone the login goes to. */
  std::string defaultZone;
  /** The zone extension: receives the "zt" requests and the join requests. */
  std::string zoneExtensionName;
  /** The room the session must end up in; also the extension that receives the "xt" requests. */
  std::string roomToJoin;
  /** A session handed in at start-up by an embedding page; when set it decides the login name. */
  std::string session;
  std::string username;
  std::string password;
  /** Kept for the callers; the session does not read it. */
  std::string configFile;
  /** Kept for the callers; the session does not read it. */
  std::string lang;
};

}  // namespace framework::sfs
