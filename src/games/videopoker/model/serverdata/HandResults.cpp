/*
 * Turns the server's hand and mini-game answers into typed results, or into an error that names
 * the command and the problem. The three factories share one reader for the common fields; it
 * hands back the parsed XML document, from which the second hand goes on to read its prize. A
 * factory returns its result only after its checks pass, so callers never receive a half-read one.
 */
#include "framework/error/Errors.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/serverdata/FirstHandResult.hpp"
#include "games/videopoker/model/serverdata/MiniGameResult.hpp"
#include "games/videopoker/model/serverdata/SecondHandResult.hpp"

namespace games::videopoker::model::serverdata {

using entities::ServerJson;
using entities::ServerXml;
using nlohmann::json;
using platform::base::Error;
using platform::base::Result;

namespace {

/** A JSON field that must hold an object when present; null when absent. */
Result<json> optionalObject(const json& answer, std::string_view key) {
  auto value = ServerJson::parseField(answer, key);
  if (!value) return value;
  // Null passes here, so a caller that requires the object must test for null itself, as the
  // reader does for `_user`.
  if (!value->is_null() && !value->is_object())
    return Error{framework::error::Errors::SPIN_RESULT_FORMAT_ERROR, std::string(key) + " is not an object"};
  return value;
}

}  // namespace

// Prefixes the detail with the command, giving for example "getSecondHand answer: winning slot 5
// is not 0 to 4".
Error FirstHandResult::malformed(std::string_view command, const std::string& what) {
  return Error{framework::error::Errors::SPIN_RESULT_FORMAT_ERROR, std::string(command) + " answer: " + what};
}

Result<ServerXml::Document> FirstHandResult::read(const json& answer, std::string_view command, bool handOfCards) {
  if (!answer.is_object()) return malformed(command, "not an object");

  const json& xmlText = ServerJson::get(answer, "_resultXML");
  if (!xmlText.is_string()) return malformed(command, "no _resultXML");
  auto document = ServerXml::parse(xmlText.get_ref<const std::string&>());
  if (!document) return malformed(command, "_resultXML: " + document.error().message);

  auto user = optionalObject(answer, "_user");
  if (!user) return malformed(command, user.error().message);
  if (user->is_null()) return malformed(command, "no _user");

  auto reto = optionalObject(answer, "_reto");
  if (!reto) return malformed(command, reto.error().message);
  // Stays null when there is no challenge object. Unlike `_reto`, the parsed value is not required
  // to be an object.
  json unlocked;
  if (reto->is_object()) {
    auto parsed = ServerJson::parseField(*reto, "_newUnlockedStage");
    if (!parsed) return malformed(command, "_reto: " + parsed.error().message);
    unlocked = std::move(*parsed);
  }

  // pugixml nodes are handles into the document, so it must stay alive while they are used;
  // returning it at the end lets the caller read on.
  const pugi::xml_node root = (*document)->document_element();
  std::vector<int> cards;
  for (auto card : root.child("cards").children("card")) cards.push_back(ServerXml::intOf(card));
  // The mini-game settlement passes false: any cards found are still kept, but neither their
  // number nor their range is checked.
  if (handOfCards) {
    if (cards.size() != CARDS)
      return malformed(command, "the hand holds " + std::to_string(cards.size()) + " cards, not 5");
    for (int code : cards)
      if (code < 0 || code > 51) return malformed(command, "card code " + std::to_string(code) + " is not 0 to 51");
  }

  // Members are assigned only from here on, after the last check, so a refused answer leaves the
  // object as it was.
  _idPartida = ServerJson::intOf(answer, "_idPartida");
  _idBet = ServerXml::intOf(ServerXml::firstDescendant(root, "betId"));
  _ammount = ServerXml::intOf(ServerXml::firstDescendant(root, "totalBet"));
  _credits = ServerXml::intOf(ServerXml::firstDescendant(root, "credits"));
  _userState.fill(*user);
  _cards = std::move(cards);
  _reto = std::move(*reto);
  _newUnlockedStage = std::move(unlocked);
  return document;
}

Result<FirstHandResult> FirstHandResult::fromAnswer(const json& answer) {
  FirstHandResult result;
  auto document = result.read(answer, "getFirstHand", true);
  if (!document) return document.error();
  return result;
}

Result<SecondHandResult> SecondHandResult::fromAnswer(const json& answer) {
  constexpr std::string_view command = "getSecondHand";
  SecondHandResult result;
  auto document = result.read(answer, command, true);
  if (!document) return document.error();

  auto minijuego = optionalObject(answer, "_minijuego");
  if (!minijuego) return malformed(command, minijuego.error().message);
  // The optional stays empty when the answer has no mini-game object, which keeps that case apart
  // from an object with zero values.
  if (minijuego->is_object()) result._minijuego.emplace(*minijuego);

  const pugi::xml_node premio = ServerXml::firstDescendant(**document, "premio");
  // A win is recognised by the `credits` attribute, not by the `premio` element alone. Without the
  // attribute no prize data is set, and the hand is still a valid result.
  if (premio.attribute("credits")) {
    PrizeData prize;
    prize.credits = ServerXml::intOf(premio.attribute("credits"));
    prize.prizeId = ServerXml::intOf(premio.child("combi").attribute("id"));
    for (auto card : ServerXml::descendants(premio, "card")) {
      // Here `id` is a position in the hand, not a card code: 0 to 4 are accepted, and a 5 refuses
      // the whole answer.
      const int slot = ServerXml::intOf(card.attribute("id"));
      if (slot < 0 || slot >= CARDS)
        return malformed(command, "winning slot " + std::to_string(slot) + " is not 0 to 4");
      prize.slots.push_back(slot);
    }
    result._prizeData = std::move(prize);
  }
  return result;
}

Result<MiniGameResult> MiniGameResult::fromAnswer(const json& answer) {
  constexpr std::string_view command = "setMiniJuegoResult";
  MiniGameResult result;
  auto document = result.read(answer, command, false);
  if (!document) return document.error();
  auto minijuego = optionalObject(answer, "_minijuego");
  if (!minijuego) return malformed(command, minijuego.error().message);
  // A null `_minijuego` is not refused, unlike a null `_user`; the settlement is then built
  // without its data.
  result._miniJuegoData = MiniJuegoData(ServerJson::get(*minijuego, "miniJuegoData"));
  return result;
}

}  // namespace games::videopoker::model::serverdata
