#pragma once

#include <filesystem>

#include "server/social/SocialNetwork.hpp"

namespace httplib {
class Server;
}

namespace server::web {

/**
 * The social network's web site and Graph service on the local web host.
 *
 * Pages are small JSON documents (type `application/vnd.social-page+json`) that the client's web view
 * follows: `title` and `text` to show, `choices` (label and address) to ask the player, `forms` (id and
 * address) a page script may submit. A choice's address answers with a redirect, as a browser would
 * be sent on:
 *
 * - "/social/dialog/oauth" (`client_id`, `redirect_uri`, `scope`): the login page, one choice per
 *   member and "Cancel"; "/social/login" issues the member's access token to `redirect_uri` after "#"
 *   and keeps it as the site's session cookie; "Cancel" goes to `redirect_uri` with `error_reason`.
 * - "/social/dialog/apprequests" (`title`, `message`, `to` or the player's choice of friend,
 *   `redirect_uri`): the request dialog of the signed-in visitor; sending goes to `redirect_uri` with
 *   `request` and `to[0]`, cancelling to `redirect_uri` alone.
 * - "/social/home" holds the form "logout_form"; its submission ends the session cookie's token.
 * - "/social/m/logout.php" ends the token of its Authorization header and goes to `next`.
 *
 * Redirects go only to loopback addresses. The Graph service, under "/graph", reads the token from the
 * Authorization header ("Bearer <token>"), never from the address: "/<id>/picture" (JSON with the
 * picture's address when `redirect=false`) and the pictures themselves under "/graph/pictures/";
 * everything else is `GraphService`'s (the member, friends a page at a time, the feed, deleting a
 * post, FQL, batches, REST methods).
 */
void addSocialPages(httplib::Server& http, social::SocialNetwork& network, std::filesystem::path pictures);

}  // namespace server::web
