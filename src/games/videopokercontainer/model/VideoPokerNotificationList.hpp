#pragma once

#include <deque>

#include <nlohmann/json.hpp>

namespace games::videopokercontainer::model {

/**
 * Server notifications not yet shown, oldest first. Each is the parsed `_data` of one notification
 * push: `imageURL` (every "$1" stands for the language code) and `type` ("shop" or "rank").
 */
class VideoPokerNotificationList {
 public:
  void push(nlohmann::json notification) { _items.push_back(std::move(notification)); }
  /** Puts a notification back before the others, as the oldest. */
  void unshift(nlohmann::json notification) { _items.push_front(std::move(notification)); }
  /** Drops the oldest notification; nothing when the list is empty. */
  void shift() {
    if (!_items.empty()) _items.pop_front();
  }

  const std::deque<nlohmann::json>& items() const { return _items; }
  int length() const { return static_cast<int>(_items.size()); }

 private:
  std::deque<nlohmann::json> _items;
};

}  // namespace games::videopokercontainer::model
