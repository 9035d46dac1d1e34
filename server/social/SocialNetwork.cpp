/*
 * Loads a community of members from JSON and keeps the access tokens, feed posts and request
 * numbers that go with it, these last in memory only. `open` makes sure the file exists and hands
 * its text to `fromText`, which checks the records before the private constructor takes them. The
 * member list is const from then on, so lookups read it without a lock. Tokens, posts, counters
 * and the clock offset change at run time and are touched only under `_mutex`. That mutex is not
 * recursive: a method holding it must not call another that locks.
 */
#include "server/social/SocialNetwork.hpp"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace server::social {

using nlohmann::json;
using platform::base::Error;
using platform::base::Result;

namespace {

constexpr std::size_t kMaxIdDigits = 20;
constexpr std::size_t kMaxText = 100;

// The lambda takes `unsigned char` because `std::isdigit` is undefined for negative `char` values,
// which bytes outside ASCII can give.
bool isSocialId(const std::string& id) {
  return !id.empty() && id.size() <= kMaxIdDigits &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// An empty name passes, meaning no picture. Otherwise the allowed characters leave out the slash
// and `..` is refused, so a name can't lead out of a folder: "avatar1.png" passes, "Avatar1.png"
// and "../a.png" do not.
bool isPictureName(const std::string& name) {
  return name.empty() || (name.size() <= 40 && name.ends_with(".png") &&
                          std::all_of(name.begin(), name.end(),
                                      [](unsigned char c) {
                                        return std::islower(c) != 0 || std::isdigit(c) != 0 || c == '_' || c == '.';
                                      }) &&
                          name.find("..") == std::string::npos);
}

// A missing key and a value of another type both read as "". An id written as a JSON number
// therefore becomes empty and is refused by `isSocialId`.
std::string text(const json& member, const char* key) {
  const auto it = member.find(key);
  return it != member.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives "EAA" and two hex digits for each of 24 random bytes, 51 characters in all. Empty means
// the random source failed, which callers must check.
std::string randomToken() {
  unsigned char bytes[24];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token = "EAA";
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

}  // namespace

// Friendships stand in both members' records. `fromText` does not check this, so an edit here has
// to change both sides.
std::string SocialNetwork::defaultFile() {
  const json players = json::array({
      {{"id", "100004000000001"},
       {"name", "Ana Ferrer"},
       {"email", "ana.ferrer@example.org"},
       {"birthday", "03/14/1988"},
       {"picture", "avatar1.png"},
       {"friends", {"100004000000002", "100004000000003", "100004000000004"}}},
      {{"id", "100004000000002"},
       {"name", "Bruno Sala"},
       {"email", "bruno.sala@example.org"},
       {"birthday", ""},
       {"picture", "avatar2.png"},
       {"friends", {"100004000000001", "100004000000003", "100004000000005"}}},
      {{"id", "100004000000003"},
       {"name", "Carla Ribas"},
       {"email", ""},
       {"birthday", "11/02/1992"},
       {"picture", "avatar3.png"},
       {"friends", {"100004000000001", "100004000000002"}}},
      {{"id", "100004000000004"},
       {"name", "Dario Vidal"},
       {"email", "dario.vidal@example.org"},
       {"birthday", ""},
       {"picture", "avatar4.png"},
       {"friends", {"100004000000001"}}},
      {{"id", "100004000000005"},
       {"name", "Elena Puig"},
       {"email", "elena.puig@example.org"},
       {"birthday", "07/30/1979"},
       {"picture", ""},
       {"friends", {"100004000000002"}}},
  });
  return json{{"players", players}}.dump(2) + "\n";
}

Result<std::unique_ptr<SocialNetwork>> SocialNetwork::fromText(std::string_view source) {
  // With exceptions off, broken JSON gives a discarded value, which is no object and so fails the
  // next test.
  const json document = json::parse(source, nullptr, false);
  if (!document.is_object() || !document.contains("players") || !document["players"].is_array())
    return Error{1, "the social network's file holds no list of players"};
  std::vector<SocialPlayer> players;
  for (const json& member : document["players"]) {
    if (!member.is_object()) return Error{1, "a player of the social network is no record"};
    SocialPlayer player{text(member, "id"),       text(member, "name"),    text(member, "email"),
                        text(member, "birthday"), text(member, "picture"), {}};
    if (!isSocialId(player.id)) return Error{1, "a player of the social network has no id of digits"};
    // Sizes count bytes, so accented letters in UTF-8 use up more than one of the 100.
    if (player.name.size() > kMaxText || player.email.size() > kMaxText || player.birthday.size() > kMaxText)
      return Error{1, "a text of player " + player.id + " is too long"};
    if (!isPictureName(player.picture)) return Error{1, "player " + player.id + " names no picture file"};
    // Friends are treated more leniently than the member's own fields: a malformed entry is
    // skipped, where a bad id or picture refuses the whole file.
    if (const auto friends = member.find("friends"); friends != member.end() && friends->is_array()) {
      for (const json& id : *friends)
        if (id.is_string() && isSocialId(id.get<std::string>())) player.friends.push_back(id.get<std::string>());
    }
    players.push_back(std::move(player));
  }
  // The constructor is private, so `std::make_unique` could not call it.
  return std::unique_ptr<SocialNetwork>(new SocialNetwork(std::move(players)));
}

Result<std::unique_ptr<SocialNetwork>> SocialNetwork::open(const std::filesystem::path& dataDir) {
  const auto file = dataDir / FILE;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << defaultFile();
    if (!out) return Error{1, "cannot write " + file.string()};
    out.close();
    ::chmod(file.c_str(), 0600);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{1, "cannot read " + file.string()};
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  auto network = fromText(source);
  if (!network) return Error{1, file.string() + ": " + network.error().message};
  return network;
}

std::optional<SocialPlayer> SocialNetwork::player(std::string_view id) const {
  const auto it = std::find_if(_players.begin(), _players.end(), [id](const SocialPlayer& p) { return p.id == id; });
  return it == _players.end() ? std::nullopt : std::optional<SocialPlayer>(*it);
}

// Follows the order of the member's own list; an unknown member gives an empty result.
std::vector<SocialPlayer> SocialNetwork::friendsOf(std::string_view id) const {
  std::vector<SocialPlayer> friends;
  const auto self = player(id);
  if (!self) return friends;
  for (const auto& friendId : self->friends)
    if (auto other = player(friendId)) friends.push_back(std::move(*other));
  return friends;
}

// Also gives nothing when no random token could be made. The member check needs no lock, but
// `now()` reads `_offset` and so runs under it.
std::optional<std::string> SocialNetwork::issueToken(std::string_view playerId) {
  if (!player(playerId)) return std::nullopt;
  std::string token = randomToken();
  if (token.empty()) return std::nullopt;
  const std::lock_guard lock(_mutex);
  _tokens[token] = Token{std::string(playerId), now() + std::chrono::seconds(TOKEN_SECONDS)};
  return token;
}

std::optional<std::string> SocialNetwork::ownerOf(std::string_view token) const {
  const std::lock_guard lock(_mutex);
  const auto it = _tokens.find(token);
  // The end is exclusive: a token lives 7200 seconds and is already dead at exactly 7200.
  if (it == _tokens.end() || it->second.expires <= now()) return std::nullopt;
  return it->second.owner;
}

// Takes no lock itself, since `ownerOf` does.
bool SocialNetwork::tokenValidFor(std::string_view playerId, std::string_view token) const {
  const auto owner = ownerOf(token);
  return owner && *owner == playerId;
}

void SocialNetwork::revoke(std::string_view token) {
  const std::lock_guard lock(_mutex);
  if (const auto it = _tokens.find(token); it != _tokens.end()) _tokens.erase(it);
}

std::string SocialNetwork::post(FeedPost post) {
  const std::lock_guard lock(_mutex);
  // Replaces any id the caller set. One counter serves all members and never goes back, so ids are
  // not reused after a removal: a first post by member 7 is "7_1", the next by member 8 is "8_2".
  post.id = post.playerId + "_" + std::to_string(++_postsMade);
  _posts.push_back(std::move(post));
  return _posts.back().id;
}

// Search, owner check and erasure share one lock, so the iterator stays valid between them.
SocialNetwork::Removal SocialNetwork::removePost(std::string_view postId, std::string_view memberId) {
  const std::lock_guard lock(_mutex);
  const auto it = std::find_if(_posts.begin(), _posts.end(), [postId](const FeedPost& p) { return p.id == postId; });
  if (it == _posts.end()) return Removal::NotFound;
  if (it->playerId != memberId) return Removal::NotOwner;
  _posts.erase(it);
  return Removal::Removed;
}

std::vector<FeedPost> SocialNetwork::posts() const {
  const std::lock_guard lock(_mutex);
  // Returns a copy, which the caller can read after the lock is gone.
  return _posts;
}

std::string SocialNetwork::request() {
  const std::lock_guard lock(_mutex);
  // Raised before use, so the first id is 4000000000001.
  return std::to_string(4000000000000ULL + ++_requests);
}

// Shifts what `now()` gives, so moving on by 7200 seconds ends every token issued before.
void SocialNetwork::advance(std::chrono::seconds by) {
  const std::lock_guard lock(_mutex);
  _offset += by;
}

}  // namespace server::social
