#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/cipher/Ed25519.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/core/Logger.hpp"
#include "server/core/WallClock.hpp"
#include "server/ext/Answer.hpp"
#include "server/ext/Extension.hpp"
#include "server/ext/Session.hpp"
#include "server/game/RandomSource.hpp"
#include "server/store/ProductCatalogue.hpp"
#include "server/zone/LoginName.hpp"

namespace server::zone {

/**
 * The zone's extension: it signs players in (the zone login is handed to it) and moves them between
 * the lobby and the stage rooms ("joinRoom"). Its name is the zone's, which clients use both as the
 * login zone and as the extension their zone requests go to.
 */
class ZoneExtension final : public ext::Extension {
 public:
  static constexpr std::string_view NAME = "videoPokerNorvelLobby";

  /** The login answer and, when it signs someone in, the account. */
  struct LoginOutcome {
    ext::Answer answer;
    std::int64_t accountId = 0;
  };

  /** Tells whether an access token was issued by the social network for that social id. */
  using SocialTokenCheck = std::function<bool(std::string_view socialId, std::string_view accessToken)>;

  /** Credits of an accepted invitation, to the invited player and to the one who invited. */
  static constexpr int REFERRAL_GIFT = 500;
  static constexpr int REFERER_GIFT = 1000;

  explicit ZoneExtension(const platform::cipher::Aes128Ecb& cipher);

  /** Creates the zone's tables of invitations and friends. */
  platform::base::Status prepareStorage(storage::Database& database) override;
  /**
   * Sets the social network's token check. Without one no access token can be trusted: linking a
   * social account is refused, and so is every social login of an id no account is linked to.
   */
  void setSocialTokenCheck(SocialTokenCheck check) { _socialTokenCheck = std::move(check); }
  /** The social ids of a social id's friends on the social network. */
  using SocialFriends = std::function<std::vector<std::string>(std::string_view socialId)>;
  /** Without one, a player's friends are only those an accepted invitation made. */
  void setSocialFriends(SocialFriends friends) { _socialFriends = std::move(friends); }

  /**
   * The shop: what it sells (the defaults until set) and the key that signs the stores' purchases and
   * the page's payments. Without a key no purchase can be trusted, and none is credited.
   */
  void setStore(store::ProductCatalogue catalogue, platform::cipher::Ed25519Verifier key) {
    _catalogue = std::move(catalogue);
    _storeKey = std::move(key);
  }

  /** Decides whether the connection may create one more guest account (a LOGIN_ERROR refusal when not). */
  using GuestGate = std::function<platform::base::Status(const ext::Session& session)>;
  void setGuestGate(GuestGate gate) { _guestGate = std::move(gate); }

  /** Where the bonus slot's chance comes from: a secure source unless a test sets another. */
  void setRandom(std::shared_ptr<game::RandomSource> random) { _random = std::move(random); }

  /**
   * The zone login: finds the account the name gives (creating a guest, social-network, session or
   * stand-alone account on its first login) and answers "loginReturn". Unreadable names and a wrong
   * zone are refused with `err`; a guest id without an account gets a user of id -1 with `_err`.
   * A social-network login's password is the enciphered access token of that social id: without a
   * token the social network issued for it the login is refused like an unknown guest.
   */
  /** The answer to a login whose change to the account could not be stored. */
  static LoginOutcome loginNotStored();

  LoginOutcome login(std::string_view zone, std::string_view nick, std::string_view password,
                     const ext::Session& session, accounts::AccountStore& accounts, const core::WallClock& clock,
                     core::Logger& log);

 private:
  platform::base::Status joinRoom(ext::Context& ctx);
  // The lobby's requests (ZoneRequests.cpp).
  platform::base::Status getUnlockedStagesByUser(ext::Context& ctx);
  platform::base::Status updateFBData(ext::Context& ctx);
  platform::base::Status updateFBReferer(ext::Context& ctx);
  platform::base::Status getFBFriends(ext::Context& ctx);
  platform::base::Status getTimeBonus(ext::Context& ctx);
  platform::base::Status collectDailyBonus(ext::Context& ctx);
  /** The HUD asks at every entry; no daily bonus is on offer on this server yet, which it says as none. */
  platform::base::Status getDailyBonus(ext::Context& ctx);
  platform::base::Status getGlobalRanking(ext::Context& ctx);
  platform::base::Status getRanking(ext::Context& ctx);
  platform::base::Status getInAppPurchasePacks(ext::Context& ctx);
  platform::base::Status reportError(ext::Context& ctx);
  // Purchases (ZonePurchases.cpp).
  platform::base::Status purchasePack(ext::Context& ctx);
  platform::base::Status getTransactionId(ext::Context& ctx);
  platform::base::Status purchaseCompleted(ext::Context& ctx);
  platform::base::Status purchaseError(ext::Context& ctx);
  /** A checked purchase: the item it pays for, and whether this account was credited for it before. */
  struct VerifiedPurchase {
    const store::CatalogueItem* item = nullptr;
    bool creditedBefore = false;
  };
  /** The item a store purchase record pays for, once its receipt and its price are checked. */
  platform::base::Result<VerifiedPurchase> verifyStorePurchase(ext::Context& ctx);
  platform::base::Result<VerifiedPurchase> verifyWebPayment(ext::Context& ctx);
  /**
   * Gives the account what the item sells (nothing when it was credited before), and answers
   * "purchaseCompleted" with the account's state.
   */
  platform::base::Status deliver(ext::Context& ctx, const VerifiedPurchase& purchase);
  // The bonus slot (ZoneBonusGame.cpp).
  platform::base::Status playBonusGame(ext::Context& ctx);
  /** Requests of the daily bonus, the rankings and the bonus game, which this server does not serve yet. */
  platform::base::Status notAvailableYet(ext::Context& ctx);

  platform::base::Result<accounts::Account> findOrCreate(const LoginName& name, const ext::Session& session,
                                                         accounts::AccountStore& accounts);

  const platform::cipher::Aes128Ecb& _cipher;
  SocialTokenCheck _socialTokenCheck;
  SocialFriends _socialFriends;
  store::ProductCatalogue _catalogue = store::ProductCatalogue::defaults();
  std::optional<platform::cipher::Ed25519Verifier> _storeKey;
  GuestGate _guestGate;
  std::shared_ptr<game::RandomSource> _random;
};

}  // namespace server::zone
