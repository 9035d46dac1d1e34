#pragma once

#include <functional>
#include <string>
#include <utility>

namespace games::videopokercontainer::model {

/**
 * What one alert window shows: its kind ("critical", "error", "yes-no", "success", "locked"), title
 * and message. The callback travels with the alert; the window reports the pressed button through
 * its own result signal and does not call it.
 */
class VideoPokerAlertData {
 public:
  VideoPokerAlertData(std::string type, std::string title, std::string content = {},
                      std::function<void()> callback = nullptr)
      : _type(std::move(type)),
        _title(std::move(title)),
        _content(std::move(content)),
        _callback(std::move(callback)) {}

  const std::string& type() const { return _type; }
  const std::string& title() const { return _title; }
  const std::string& content() const { return _content; }
  const std::function<void()>& callback() const { return _callback; }

 private:
  std::string _type;
  std::string _title;
  std::string _content;
  std::function<void()> _callback;
};

}  // namespace games::videopokercontainer::model
