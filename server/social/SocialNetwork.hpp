#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace server::social {

/** One member of the social network: ids are decimal texts, wider than 32 bits. */
struct SocialPlayer {
  std::string id;
  std::string name;
  std::string email;
  std::string birthday;
  /** The picture file of the web host's picture folder ("" for the silhouette). */
  std::string picture;
  std::vector<std::string> friends;
};

/** A post on a member's feed. */
struct FeedPost {
  std::string playerId;
  std::map<std::string, std::string> fields;
  /** "<member>_<n>", given when posted; it stays the post's after others are deleted. */
  std::string id;
};

/**
 * The social network this machine stands in for: its members and their friends, read from the file
 * "social/players.json" of the server's data folder (written with a small default community when
 * missing), and the access tokens its login pages issue. A token belongs to one member and expires;
 * only a token issued here, unexpired and not revoked, speaks for its member.
 *
 * Shared between the web host's thread (pages, Graph) and the game server's (token checks): every
 * member function may be called from either.
 */
class SocialNetwork {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr const char* FILE = "social/players.json";
  static constexpr std::int64_t TOKEN_SECONDS = 2 * 60 * 60;

  /** Reads the members of `dataDir`/social/players.json, writing the default file first when missing. */
  static platform::base::Result<std::unique_ptr<SocialNetwork>> open(const std::filesystem::path& dataDir);
  /** Members from a JSON text (the file's format); for tests. */
  static platform::base::Result<std::unique_ptr<SocialNetwork>> fromText(std::string_view text);
  /** The default community's file. */
  static std::string defaultFile();

  std::optional<SocialPlayer> player(std::string_view id) const;
  const std::vector<SocialPlayer>& players() const { return _players; }
  /** The member's friends who are members, in the file's order. */
  std::vector<SocialPlayer> friendsOf(std::string_view id) const;

  /** A new token for the member (none for a stranger). */
  std::optional<std::string> issueToken(std::string_view playerId);
  /** The member a live token speaks for. */
  std::optional<std::string> ownerOf(std::string_view token) const;
  /** Whether the token is live and speaks for that member. */
  bool tokenValidFor(std::string_view playerId, std::string_view token) const;
  /** Ends the token; harmless for an unknown one. */
  void revoke(std::string_view token);

  /** Keeps a post; gives its id ("<member>_<n>"). */
  std::string post(FeedPost post);
  std::vector<FeedPost> posts() const;
  enum class Removal { Removed, NotFound, NotOwner };
  /** Deletes a post of the member's own. */
  Removal removePost(std::string_view postId, std::string_view memberId);
  /** Counts a request dialog's sending; gives the request id. */
  std::string request();

  /** Moves this network's clock on (tests of expiry). */
  void advance(std::chrono::seconds by);

 private:
  struct Token {
    std::string owner;
    Clock::time_point expires;
  };
  explicit SocialNetwork(std::vector<SocialPlayer> players) : _players(std::move(players)) {}
  Clock::time_point now() const { return Clock::now() + _offset; }

  const std::vector<SocialPlayer> _players;
  mutable std::mutex _mutex;
  std::map<std::string, Token, std::less<>> _tokens;
  std::vector<FeedPost> _posts;
  std::uint64_t _requests = 0;
  std::uint64_t _postsMade = 0;
  Clock::duration _offset{};
};

}  // namespace server::social
