// videopoker-server: the local game server that stands in for the real one on this machine.

#include <unistd.h>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/signal_set.hpp>
#include <chrono>
#include <future>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Text.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "server/ads/AdNetwork.hpp"
#include "server/app/ControlConsole.hpp"
#include "server/app/GameServer.hpp"
#include "server/core/DataFolder.hpp"
#include "server/core/KeyFile.hpp"
#include "server/core/LogFile.hpp"
#include "server/core/Logger.hpp"
#include "server/core/ServerOptions.hpp"
#include "server/core/SystemWallClock.hpp"
#include "server/game/StageExtensions.hpp"
#include "server/social/SocialNetwork.hpp"
#include "server/storage/Database.hpp"
#include "server/store/ProductCatalogue.hpp"
#include "server/store/StoreKey.hpp"
#include "server/web/WebHost.hpp"
#include "server/zone/ZonePushes.hpp"

namespace {

// Prints the reason and hands back the exit status without ending the process, so `main` has to
// write `return fail(...)`.
int fail(const std::string& message) {
  std::cerr << "videopoker-server: " << message << '\n';
  return 2;
}

}  // namespace

// Sets the server up in order of need, then serves until a signal: what a step uses is made before
// it, and a step that fails returns 2 before `io.run` is reached. The locals are destroyed in
// reverse order, so one declared later may refer to an earlier one until its own end.
int main(int argc, char** argv) {
  // By default this signal ends the process when it writes to a socket or pipe whose other end is
  // gone. Ignored, the write reports an error instead, which its caller can handle.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  auto options = server::core::ServerOptions::parse(args);
  if (!options) {
    return fail(options.error().message + "\n" + server::core::ServerOptions::usage());
  }
  // Answered before the key file is read, so the help needs neither a key nor a data folder.
  if (options->help) {
    std::cout << server::core::ServerOptions::helpText();
    return 0;
  }
  auto key = server::core::KeyFile::read(options->keyFile);
  if (!key) {
    return fail(key.error().message);
  }
  auto cipher = platform::cipher::Aes128Ecb::fromHexKey(*key);
  if (!cipher) {
    return fail("unusable cipher key: " + cipher.error().message);
  }
  // Has to come before the database, the catalogue, the store key and the log, which are all
  // opened with this folder's path.
  if (auto folder = server::core::prepareDataFolder(options->dataDir); !folder) {
    return fail(folder.error().message);
  }
  auto database = server::storage::Database::open(options->dataDir / "server.sqlite3");
  if (!database) {
    return fail(database.error().message);
  }

  auto catalogue = server::store::ProductCatalogue::loadOrCreate(options->dataDir);
  if (!catalogue) {
    return fail(catalogue.error().message);
  }
  auto storeKey = server::store::StoreKey::prepare(options->dataDir);
  if (!storeKey) {
    return fail(storeKey.error().message);
  }

  // The log lies in the data folder, owner-only and bounded; start-up failures before it go to standard error.
  auto logFile = server::core::LogFile::open(options->dataDir / "server.log", options->limits.logBytes);
  if (!logFile) {
    return fail(logFile.error().message);
  }
  server::core::Logger log(**logFile);
  server::core::SystemWallClock clock;
  asio::io_context io;
  server::app::GameServer gameServer(io, *database, log, clock, std::move(*cipher), options->answerFormat,
                                     options->limits);
  server::game::addStageExtensions(gameServer.extensions());
  // The social network this machine stands in for: its tokens are the only ones the zone trusts.
  auto social = server::social::SocialNetwork::open(options->dataDir);
  if (!social) {
    return fail(social.error().message);
  }
  server::social::SocialNetwork& network = **social;
  // Set before `listen` opens the port, like the friends and the store below, so that no client is
  // accepted while the zone lacks them.
  gameServer.zone().setSocialTokenCheck(
      [&network](std::string_view id, std::string_view token) { return network.tokenValidFor(id, token); });
  gameServer.zone().setSocialFriends([&network](std::string_view id) {
    std::vector<std::string> ids;
    for (const auto& other : network.friendsOf(id)) ids.push_back(other.id);
    return ids;
  });
  // The stores' key signs every purchase the zone credits.
  gameServer.zone().setStore(*catalogue, storeKey->verifier());
  if (auto prepared = gameServer.prepare(); !prepared) {
    return fail(prepared.error().message);
  }
  auto port = gameServer.listen(options->host, options->port);
  if (!port) {
    return fail(port.error().message);
  }
  log.info("listening on " + options->host + ":" + std::to_string(*port));
  // The ad network's server callback: a watched video's reward, credited on the game server's thread.
  server::ads::AdNetwork adNetwork(
      [&io, &gameServer, &log](const std::string& customId, std::int64_t credits) -> platform::base::Status {
        // Error 1 is an id that is no number, refused before anything is posted; error 2 below is
        // a game server that gave no answer in time.
        const auto accountId = platform::base::parseNumber<std::int64_t>(customId);
        if (!accountId) return platform::base::Error{1, "the custom id names no player"};
        // Shared between this call and the posted work: after a timeout this call is gone, yet the
        // work may still set the value, and the promise must exist then. For the same reason `id`
        // and `credits` are captured by value.
        auto done = std::make_shared<std::promise<platform::base::Status>>();
        auto result = done->get_future();
        asio::post(io, [&gameServer, &log, done, id = *accountId, credits] {
          // Stored through the group commit, like every write while the server listens.
          gameServer.pushStored(
              id,
              [&gameServer, id, credits] {
                return server::zone::ZonePushes::reward(gameServer.accounts(), gameServer.clock(), id, credits);
              },
              [&log, done, id, credits](const platform::base::Result<int>& reached) {
                if (!reached) return done->set_value(reached.error());
                log.info("rewarded video: " + std::to_string(credits) + " credits to player " + std::to_string(id));
                done->set_value(platform::base::okStatus());
              });
        });
        // Blocks the calling thread, so the callback must not be called on the thread that runs
        // `io`: the posted work could not start there, and each call would wait the full five
        // seconds and fail.
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
          return platform::base::Error{2, "the game server did not answer"};
        return result.get();
      },
      [&clock] { return clock.nowMs(); });
  // The web host first, so a client started on "listening on" finds its status files.
  std::unique_ptr<server::web::WebHost> webHost;
  std::uint16_t boundHttpPort = 0;
  // Without an HTTP port there is no web host and `webHost` stays null, which is why the later
  // uses test it.
  if (options->httpPort) {
    auto host = server::web::WebHost::create(options->dataDir, *catalogue, *storeKey, log);
    if (!host) {
      return fail(host.error().message);
    }
    (*host)->serveSocialNetwork(network, std::filesystem::path(VP_APP_DIR) / "assets" / "social");
    (*host)->serveAdNetwork(adNetwork);
    (*host)->serveNotificationPictures(std::filesystem::path(VP_APP_DIR) / "assets" / "alerts" / "notifications");
    auto httpPort = (*host)->listen(options->host, *options->httpPort);
    if (!httpPort) {
      return fail(httpPort.error().message);
    }
    // Moved out only once it listens, so a `webHost` that is not null has a bound port in
    // `boundHttpPort`.
    webHost = std::move(*host);
    boundHttpPort = *httpPort;
    log.info("web host on " + options->host + ":" + std::to_string(*httpPort) + ", files in " +
             webHost->folder().string());
    std::cout << "web host on " << *httpPort << std::endl;
  }
  // `std::endl` flushes: into a pipe the line would otherwise stay in the buffer, and a program
  // waiting for it would not see it.
  std::cout << "listening on " << *port << std::endl;

  // The console gets a duplicate of standard input, so closing its descriptor leaves descriptor 0
  // open.
  server::app::ControlConsole console(io, ::dup(STDIN_FILENO), gameServer, log,
                                      [](const std::string& reply) { std::cout << reply << std::endl; });
  if (webHost && options->httpPort) console.setWebHost("http://" + options->host + ":" + std::to_string(boundHttpPort));
  console.start();
  asio::signal_set signals(io, SIGINT, SIGTERM);
  // Runs on the `io` thread as an ordinary handler, not inside the signal itself, so it may log
  // and take the servers down. `io.stop` comes last, as it makes `io.run` return without waiting
  // for handlers still queued.
  signals.async_wait([&](std::error_code, int) {
    log.info("stopping");
    gameServer.stop();
    if (webHost) webHost->stop();
    io.stop();
  });
  io.run();
  return 0;
}
