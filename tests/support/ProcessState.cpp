#include "support/ProcessState.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"

namespace testsupport {

void ProcessStateGuard::resetAll() {
  // The client first: it may still hold a session that reads the rest.
  framework::sfs::SmartfoxFactory::reset();
  games::videopokercontainer::model::VideoPokerNorvelDataModel::reset();
  games::videopoker::model::serverdata::TableData::reset();
  games::videopoker::settings::VideoPokerSettings::resetForTests();
  framework::config::ConfigData::unload();
  framework::language::LangParser::reset();
  framework::crypto::QuentaCrypt::clearKey();
  platform::store::LocalStore::closeAll();
  platform::store::DataFolder::reset();
  platform::net::AppFolder::reset();
  platform::runtime::Trace::setSink({});
  platform::runtime::Trace::clearSecrets();
}

}  // namespace testsupport
