#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/Result.hpp"
#include "platform/cipher/Ed25519.hpp"
#include "server/ads/AdNetwork.hpp"
#include "server/core/Logger.hpp"
#include "server/social/SocialNetwork.hpp"
#include "server/store/ProductCatalogue.hpp"
#include "server/store/StoreLedger.hpp"

namespace httplib {
class Server;
}

namespace server::web {

/**
 * The maker's web host as this machine's client sees it: over HTTP on a loopback address it serves
 * the server status and the client versions the start-up checks read, under
 * "/tombolix/videopoker/vendrake/shared/". Each file is read from the folder `web/` of the server's
 * data folder at every request, so an operator (or a test) changes what the clients see by writing the
 * file. Missing files are created with the values of a server that is up and a client of version 111.
 *
 * Only those six names are served there, with the social network's login redirect pages under
 * "/tombolix/videopoker/vendrake/oauth/" and, once `serveSocialNetwork` is called, the social
 * network's site and Graph service (SocialPages.hpp). The host is also the stores' servers: their
 * endpoints under "/store/" (products, charge, pending, consume; StoreEndpoints.cpp), the hosting page's
 * payment service ("/payments/web/charge") and the payment report the client posts to
 * "/tombolix/checkPaymentError.php", which goes into the server's log. Every other path is 404. The
 * host answers on its own threads; it shares with the game server the files, the social network's
 * tokens, the shop's catalogue and the log.
 */
class WebHost {
 public:
  static constexpr const char* FOLDER = "/tombolix/videopoker/vendrake/shared/";
  /** Where the notifications' pictures are. */
  static constexpr const char* NOTIFICATIONS = "/tombolix/videopoker/vendrake/notifications/";
  static constexpr const char* STATUS_FILE = "status.txt";
  /** The version files, one per platform and the one of any other platform. */
  static constexpr const char* VERSION_FILES[] = {"version_android.txt", "version_ipad.txt", "version_ios.txt",
                                                  "version_web.txt", "version.txt"};
  static constexpr const char* DEFAULT_STATUS = "1\n";
  static constexpr const char* DEFAULT_VERSION = "111\n";

  static constexpr const char* PAYMENT_REPORT = "/tombolix/checkPaymentError.php";
  static constexpr const char* WEB_PAYMENT = "/payments/web/charge";

  /**
   * Serves the files of `dataDir`/web (writing the missing ones) and the stores of `catalogue`, whose
   * purchases `storeKey` signs and whose book is `dataDir`/store.sqlite3. `catalogue` and `log` must
   * outlive the host.
   */
  static platform::base::Result<std::unique_ptr<WebHost>> create(const std::filesystem::path& dataDir,
                                                                 const store::ProductCatalogue& catalogue,
                                                                 platform::cipher::Ed25519Signer storeKey,
                                                                 core::Logger& log);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  /** Serves the social network's pages and Graph, its pictures from `pictures`; call before `listen`. */
  void serveSocialNetwork(social::SocialNetwork& network, const std::filesystem::path& pictures);
  /**
   * Serves the server notifications' pictures under `NOTIFICATIONS` ("shop_en.png"): a picture of that
   * name in the folder `web/notifications/` of the data folder, else the one drawn in `drawn`. Call
   * before `listen`.
   */
  void serveNotificationPictures(const std::filesystem::path& drawn);
  /** Serves the rewarded-video ad network ("/adnetwork/view", "/adnetwork/complete"); call before `listen`. */
  void serveAdNetwork(ads::AdNetwork& network);
  /** Binds (port 0: any free port) and starts answering; gives the bound port. */
  platform::base::Result<std::uint16_t> listen(const std::string& host, std::uint16_t port);
  /** Stops answering and waits for the host's thread. Harmless twice. */
  void stop();

  const std::filesystem::path& folder() const { return _folder; }

 private:
  WebHost(std::filesystem::path folder, const store::ProductCatalogue& catalogue,
          platform::cipher::Ed25519Signer storeKey, store::StoreLedger ledger, core::Logger& log);
  static bool served(const std::string& name);
  void serveFiles();
  void serveStores();
  void serveWebPayments();
  void servePaymentReports();

  std::filesystem::path _folder;
  const store::ProductCatalogue& _catalogue;
  platform::cipher::Ed25519Signer _storeKey;
  store::StoreLedger _ledger;
  core::Logger& _log;
  std::unique_ptr<httplib::Server> _http;
  std::thread _thread;
};

}  // namespace server::web
