#pragma once

#include "server/core/ServerOptions.hpp"
#include "server/ext/Answer.hpp"
#include "server/net/Message.hpp"

namespace server::app {

/** An extension answer or push on its way out: its text (XML or JSON, by the answer format) is written on the I/O thread. */
class AnswerMessage final : public net::Outbound {
 public:
  AnswerMessage(ext::Answer answer, int fromRoom, core::AnswerFormat format)
      : _answer(std::move(answer)), _fromRoom(fromRoom), _format(format) {}

  std::size_t sizeHint() const override;
  void appendTo(std::string& bytes) const override;

 private:
  ext::Answer _answer;
  int _fromRoom;
  core::AnswerFormat _format;
};

}  // namespace server::app
