/*
 * Runs the local web host: it prepares the data folder and the store's ledger, registers the
 * routes and serves them on a thread of its own. `create` is the way in and fails before a host
 * exists if a file or the ledger cannot be opened. The social network's and the notification
 * pictures' routes are added by separate calls, to be made before `listen`, which adds the rest,
 * binds the port and starts the thread. `stop`, also called by the destructor, ends that thread.
 */
#include "server/web/WebHost.hpp"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "server/web/SocialPages.hpp"

namespace server::web {

using platform::base::Error;
using platform::base::Result;

namespace {

bool writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out);
}

// None means the file could not be opened; an empty file gives an empty string, so callers answer
// 404 only for the former.
std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

WebHost::WebHost(std::filesystem::path folder, const store::ProductCatalogue& catalogue,
                 platform::cipher::Ed25519Signer storeKey, store::StoreLedger ledger, core::Logger& log)
    : _folder(std::move(folder)),
      _catalogue(catalogue),
      _storeKey(std::move(storeKey)),
      _ledger(std::move(ledger)),
      _log(log),
      _http(std::make_unique<httplib::Server>()) {}

// The serving thread uses the ledger, the key and the logger, so it has to end before the members
// are destroyed.
WebHost::~WebHost() { stop(); }

Result<std::unique_ptr<WebHost>> WebHost::create(const std::filesystem::path& dataDir,
                                                 const store::ProductCatalogue& catalogue,
                                                 platform::cipher::Ed25519Signer storeKey, core::Logger& log) {
  const auto folder = dataDir / "web";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{1, "cannot create the web host's folder " + folder.string() + ": " + ec.message()};
  // A file that exists is kept as it is, so edited contents survive a restart; only a missing one
  // gets the default text.
  const auto ensure = [&folder](const char* name, const char* text) {
    const auto file = folder / name;
    return std::filesystem::exists(file) || writeFile(file, text);
  };
  if (!ensure(STATUS_FILE, DEFAULT_STATUS)) return Error{1, "cannot write " + (folder / STATUS_FILE).string()};
  for (const char* name : VERSION_FILES)
    if (!ensure(name, DEFAULT_VERSION)) return Error{1, "cannot write " + (folder / name).string()};
  auto database = storage::Database::open(dataDir / store::StoreLedger::FILE_NAME);
  if (!database) return database.error();
  // The ledger takes the key before the host does: the last line moves it away, so this order must
  // stay.
  auto ledger = store::StoreLedger::open(std::move(*database), catalogue, storeKey);
  if (!ledger) return ledger.error();
  return std::unique_ptr<WebHost>(new WebHost(folder, catalogue, std::move(storeKey), std::move(*ledger), log));
}

bool WebHost::served(const std::string& name) {
  return name == STATUS_FILE || std::any_of(std::begin(VERSION_FILES), std::end(VERSION_FILES),
                                            [&name](const char* file) { return name == file; });
}

void WebHost::serveSocialNetwork(social::SocialNetwork& network, const std::filesystem::path& pictures) {
  addSocialPages(*_http, network, pictures);
}

void WebHost::serveNotificationPictures(const std::filesystem::path& drawn) {
  // A name of letters, digits and underscores: the request's path never walks the disk.
  _http->Get(std::string(NOTIFICATIONS) + R"(([A-Za-z0-9_]+\.png))",
             [this, drawn](const httplib::Request& request, httplib::Response& response) {
               const std::string name = request.matches[1];
               // A picture in the data folder wins over the drawn one of the same name.
               auto picture = readFile(_folder / "notifications" / name);
               if (!picture) picture = readFile(drawn / name);
               if (!picture) {
                 response.status = 404;
                 return;
               }
               response.set_content(*picture, "image/png");
             });
}

Result<std::uint16_t> WebHost::listen(const std::string& host, std::uint16_t port) {
  serveFiles();
  serveStores();
  serveWebPayments();
  servePaymentReports();
  // Where the social network sends a login or a dialog back: the client only watches the address.
  _http->Get(R"(/tombolix/videopoker/vendrake/oauth/(index|error)\.html)",
             [](const httplib::Request&, httplib::Response& response) {
               response.set_content("<html><body></body></html>", "text/html");
             });
  _http->set_tcp_nodelay(true);
  // Port 0 lets the system choose a free port, which is then the value returned. Binding happens
  // on the caller's thread, so a port in use is reported here and not lost in the serving thread.
  const int bound = port == 0 ? _http->bind_to_any_port(host) : (_http->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return Error{1, "the web host cannot listen on " + host + ":" + std::to_string(port)};
  // The thread keeps `this`, so the host must stay at its address while it serves.
  _thread = std::thread([this] { _http->listen_after_bind(); });
  return static_cast<std::uint16_t>(bound);
}

void WebHost::serveFiles() {
  // Only the known names: the request's path never becomes a path on disk.
  _http->Get(std::string(FOLDER) + R"(([A-Za-z_]+\.txt))",
             [this](const httplib::Request& request, httplib::Response& response) {
               const std::string name = request.matches[1];
               // The file is read again for each request, so an edit shows without a restart.
               const auto text = served(name) ? readFile(_folder / name) : std::nullopt;
               if (!text) {
                 response.status = 404;
                 return;
               }
               response.set_header("Cache-Control", "no-store");
               response.set_content(*text, "text/plain");
             });
}

void WebHost::stop() {
  // Stopping must come first: it makes `listen_after_bind` return, and without that the join would
  // wait forever. If `listen` never started a thread, or `stop` already ran, there is nothing to
  // join.
  if (_http) _http->stop();
  if (_thread.joinable()) _thread.join();
}

}  // namespace server::web
