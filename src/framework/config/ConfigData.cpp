/*
 * Keeps the settings in one map that three sources write to: the defaults at construction, then
 * parse for start-up parameters and readXML for the connection file. A later write replaces an
 * earlier one, so the order of those calls decides which source wins. loadXML fetches the file,
 * passes its text to readXML and reports the outcome through sigCompleted or sigError. The current
 * instance is created on demand, and unload swaps in a new one while cancelling the effect of
 * pending loads.
 */
#include "framework/config/ConfigData.hpp"

#include <pugixml.hpp>

#include "framework/tools/output.hpp"
#include "platform/base/Text.hpp"
#include "platform/settings/DeviceLocale.hpp"

namespace framework::config {

namespace {

using platform::base::Error;

struct Instances {
  std::unique_ptr<ConfigData> current;
  // The instance replaced by the last unload lives on until the next one, so a caller that is still
  // inside one of its calls (a listener that unloads) never touches freed memory.
  std::unique_ptr<ConfigData> retired;
};

// A function-local static is built on first use, so me() also works during the start-up of other
// static objects.
Instances& instances() {
  static Instances s;
  return s;
}

std::string textOf(const pugi::xml_node& node) { return std::string(platform::base::trim(node.text().get())); }

// Start-up parameters that are taken, and the keys they go to; "sound" is handled apart.
constexpr std::pair<const char*, const char*> kTextParameters[] = {
    {"session", "session"},     {"lang", "lang"},
    {"room", "room"},           {"dev", "devel"},
    {"uname", "uname"},         {"fbAppID", "fbAppID"},
    {"fbName", "fbName"},       {"fbEmail", "fbEmail"},
    {"fbReferer", "fbReferer"}, {"externalPayments", "externalPayments"}};

}  // namespace

ConfigData& ConfigData::me() {
  auto& s = instances();
  if (!s.current) s.current = std::make_unique<ConfigData>();
  return *s.current;
}

void ConfigData::unload() {
  auto& s = instances();
  if (s.current) {
    s.current->_loaded = false;
    s.current->_alive.reset();  // a load still in flight for it is dropped
  }
  // Moving into retired frees the instance of the unload before this one. Signal listeners stay
  // with the old instance, so they must be added again on the new one.
  s.retired = std::move(s.current);
  s.current = std::make_unique<ConfigData>();
}

ConfigData::ConfigData() { setDefaults(); }

void ConfigData::setDefaults() {
  // The port is a text here but an int once readXML has run; readers that use text() or toInt()
  // need not care.
  _values = {
      {"lang", platform::settings::DeviceLocale::languageCode()},
      {"sound", true},
      {"username", ""},
      {"password", ""},
      {"session", ""},
      {"fbName", ""},
      {"fbEmail", ""},
      {"fbBirthday", ""},
      {"defaultZone", "videoPokerStandAlone"},
      {"zoneExtensionName", "videoPokerStandAlone"},
      {"room", "VIDEO_POKER_1"},
      {"devel", "0"},
      {"ipAddress", ""},
      {"port", "9339"},
      {"platform", "desktop"},
  };
}

ConfigValue ConfigData::getValue(std::string_view key) const {
  const auto it = _values.find(key);
  return it == _values.end() ? ConfigValue{} : it->second;
}

bool ConfigData::has(std::string_view key) const { return _values.find(key) != _values.end(); }

void ConfigData::setValue(std::string_view key, ConfigValue value) {
  _values.insert_or_assign(std::string(key), std::move(value));
}

ConfigData& ConfigData::parse(const Parameters& parameters) {
  // Only parameters that are present are written, so an absent one keeps its default. Note the
  // renamed key: "dev" is stored as "devel", which dev() reads.
  for (const auto& [parameter, key] : kTextParameters)
    if (auto it = parameters.find(parameter); it != parameters.end()) setValue(key, it->second);
  // Stored as a bool, and only the exact text "true" gives true; "1" is stored as false. readXML
  // stores the element's text instead.
  if (auto it = parameters.find("sound"); it != parameters.end()) setValue("sound", it->second == "true");
  return *this;
}

bool ConfigData::dev() const { return getValue("devel").text() == "1"; }

void ConfigData::loadXML(const std::string& url, platform::net::Loader& loader) {
  // The callback holds a plain this, so it also carries a weak reference to _alive, which expires
  // when the instance is unloaded or destroyed.
  std::weak_ptr<bool> alive = _alive;
  loader.loadText(url, [this, alive, url](platform::base::Result<std::string> text) {
    // Must come before any use of this, which may already be gone.
    if (alive.expired()) return;
    if (!text) {
      tools::output("Hubo un problema cargando el XML de config");
      fail(Error{ERROR_LOAD, "cannot load the connection file " + url + ": " + text.error().message});
      return;
    }
    if (auto status = readXML(*text); !status) {
      // The message from readXML starts with its verb, so it reads as one sentence after the url.
      fail(Error{ERROR_MALFORMED, "the connection file " + url + " " + status.error().message});
      return;
    }
    sigCompleted.dispatch();
  });
}

void ConfigData::fail(Error error) {
  tools::output("ConfigData: " + error.message);
  // Logged first, so the reason is in the log whatever the listeners do.
  sigError.dispatch(error);
}

platform::base::Status ConfigData::readXML(std::string_view text) {
  pugi::xml_document doc;
  const auto parsed = doc.load_buffer(text.data(), text.size());
  const pugi::xml_node root = doc.document_element();
  // Leaves before the first write, so a rejected text changes neither the values nor _loaded.
  if (!parsed || !root)
    return Error{ERROR_MALFORMED, std::string("is not well-formed XML (") + parsed.description() + " at offset " +
                                      std::to_string(parsed.offset) + ")"};
  _loaded = true;

  // ip, port and zone are always taken; a missing one is taken empty (port 0) and said in the log.
  for (const char* required : {"ip", "port", "zone"})
    if (!root.child(required)) tools::output(std::string("ConfigData: the connection file has no <") + required + ">");

  const std::string ip = textOf(root.child("ip"));
  // The one address goes under two keys; both must change together.
  setValue("ipAddress", ip);
  setValue("blueBoxIpAddress", ip);

  const std::string portText = textOf(root.child("port"));
  const auto read = platform::base::parseNumber<int>(portText);
  if (!read && root.child("port")) tools::output("ConfigData: the connection file's <port> is not a whole number");
  // A port such as "abc" is logged and stored as 0; a missing one was already logged above, so it
  // is not reported twice.
  const int port = read.value_or(0);
  setValue("port", port);

  const pugi::xml_node zone = root.child("zone");
  setValue("defaultZone", textOf(zone));
  // Unlike defaultZone, which becomes empty when the element is missing, this key then keeps its
  // former value.
  if (zone) setValue("zoneExtensionName", textOf(zone));
  if (auto room = root.child("room")) setValue("room", textOf(room));

  // pugixml returns a null node for a missing child, and asking that for children gives null
  // again, so a file without options needs no check of its own.
  const pugi::xml_node options = root.child("options");
  if (auto lang = options.child("lang")) setValue("lang", textOf(lang));
  if (auto sound = options.child("sound")) setValue("sound", textOf(sound));

  // An element that is present but empty still writes an empty text over the earlier value; an
  // absent one writes nothing, which has() can tell apart.
  for (const char* key : {"fbAppID", "externalPayments", "bonusGame"})
    if (auto node = root.child(key)) setValue(key, textOf(node));
  return platform::base::okStatus();
}

}  // namespace framework::config
