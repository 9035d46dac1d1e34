/*
 * Returns process-wide statics and singletons to known values, so that tests sharing one process
 * do not depend on their order. The guard's constructor and destructor both run the full reset,
 * which goes through two local helpers for the shop hub and the status checker. A second, smaller
 * reset imitates a restart of the program in the middle of a test.
 */
#include "support/ProcessState.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/facebook/FacebookMobileTweak.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "framework/sfs/SmartfoxStatus.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/social/BrowserBridge.hpp"
#include "platform/social/DesktopFacade.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"

namespace testsupport {
namespace {

// The signals are static, so a listener left by one test would still be called in the next, after
// the fixture it captured is gone.
void resetShopHub() {
  using games::videopoker::model::serverdata::ShopData;
  ShopData::result.reset();
  ShopData::itemData.reset();
  // With -1 and "web" set here, a test that picks no item or platform starts from the same pair
  // whatever ran before it.
  ShopData::itemId = -1;
  ShopData::platform = "web";
  ShopData::refresh.removeAll();
  ShopData::buy.removeAll();
  ShopData::completed.removeAll();
  ShopData::error.removeAll();
  ShopData::getStoreInfo.removeAll();
  ShopData::credited.removeAll();
  ShopData::creditRefused.removeAll();
}

void resetStatusChecker() {
  auto& status = framework::sfs::SmartfoxStatus::me();
  // Null services drop the checker's references to the ones a test supplied; its listeners go
  // separately below.
  status.useServices(nullptr, nullptr);
  status.sigReady.removeAll();
  status.sigAction.removeAll();
}

}  // namespace

void ProcessStateGuard::resetAll() {
  // The client first: it may still hold a session that reads the rest.
  framework::sfs::SmartfoxFactory::reset();
  resetStatusChecker();
  games::videopokercontainer::model::VideoPokerNorvelDataModel::reset();
  games::videopoker::model::serverdata::TableData::reset();
  games::videopoker::settings::VideoPokerSettings::resetForTests();
  games::videopokercontainer::settings::VideoPokerNorvelSettings::resetForTests();
  resetShopHub();
  // std::nullopt hands over no value at all, which differs from choosing some neutral filter or
  // colour.
  framework::buttons::Buttonize::me().setFilters(std::nullopt);
  framework::buttons::Buttonize::me().setColors(std::nullopt);
  framework::facebook::FacebookMobileTweak::reset();
  platform::social::BrowserBridge::me().reset();
  platform::social::DesktopFacade::me().reset();
  platform::social::SocialSdk::install({});
  framework::config::ConfigData::unload();
  framework::language::LangParser::reset();
  framework::crypto::QuentaCrypt::clearKey();
  platform::store::LocalStore::closeAll();
  platform::store::DataFolder::reset();
  platform::net::AppFolder::reset();
  // An empty sink replaces one that may capture objects of the finished test.
  platform::runtime::Trace::setSink({});
  platform::runtime::Trace::clearSecrets();
  framework::tools::setPageConsole({});
}

// The four calls also belong to resetAll. The data folder is left alone here, so a store opened
// afterwards is looked for where the fixture put it.
void ProcessStateGuard::restartProgram() {
  framework::config::ConfigData::unload();
  framework::language::LangParser::reset();
  games::videopokercontainer::model::VideoPokerNorvelDataModel::reset();
  platform::store::LocalStore::closeAll();
}

}  // namespace testsupport
