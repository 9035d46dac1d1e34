#include "framework/facebook/FacebookBaseHandler.hpp"

#include "framework/tools/output.hpp"

namespace framework::facebook {

namespace {

std::string textOf(const nlohmann::json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

FacebookSession FacebookBaseHandler::sessionOf(const platform::social::SessionRecord& record) {
  FacebookSession session;
  session.uid = record.uid;
  session.accessToken = record.accessToken;
  if (record.user.is_object()) {
    session.user = FacebookSession::User{textOf(record.user, "name"), textOf(record.user, "email"),
                                         textOf(record.user, "birthday")};
  }
  return session;
}

FacebookError FacebookBaseHandler::errorOf(const nlohmann::json& failure) {
  FacebookError error;
  if (!failure.is_object()) return error;
  const auto it = failure.find("error");
  if (it == failure.end() || !it->is_object()) {
    // A login window's own failure: its reason, when it gives one.
    if (const std::string reason = textOf(failure, "error_reason"); !reason.empty()) {
      error.type = "OAuthException";
      error.message = reason;
    }
    return error;
  }
  const auto code = it->find("code");
  error.code = code != it->end() && code->is_number_integer() ? code->get<int>() : 0;
  error.type = textOf(*it, "type");
  error.message = textOf(*it, "message");
  return error;
}

nlohmann::json FacebookBaseHandler::linkParams(const std::optional<FacebookLinkData>& link) {
  const FacebookLinkData data = link.value_or(FacebookLinkData{});
  return {{"message", data.message},         {"link", data.link},      {"caption", data.caption}, {"name", data.name},
          {"description", data.description}, {"picture", data.picture}};
}

FacebookError FacebookBaseHandler::notLoggedIn(const std::string& what) {
  return FacebookError{0, "NotLoggedIn", what + " needs a social-network login"};
}

void FacebookBaseHandler::log(const std::string& line) { tools::output("Facebook: " + line); }

}  // namespace framework::facebook
