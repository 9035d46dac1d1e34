#include "server/app/AnswerXml.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sfs/protocol/SfsObject.hpp"

namespace server::app {

namespace {

/**
 * What each byte is written as in an answer's text: itself, or an entity for the markup characters and
 * for the controls but tab, LF and CR.
 */
struct Written {
  std::array<char, 6> text{};
  std::uint8_t size = 0;
};

constexpr std::array<Written, 256> kWritten = [] {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::array<Written, 256> written{};
  for (int c = 0; c < 256; ++c) written[static_cast<std::size_t>(c)] = Written{{static_cast<char>(c)}, 1};
  for (int c = 0; c < 0x20; ++c) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    written[static_cast<std::size_t>(c)] = Written{{'&', '#', 'x', kHex[c >> 4], kHex[c & 0xF], ';'}, 6};
  }
  const auto entity = [&](char c, std::string_view text) {
    Written& as = written[static_cast<unsigned char>(c)];
    for (std::size_t i = 0; i < text.size(); ++i) as.text[i] = text[i];
    as.size = static_cast<std::uint8_t>(text.size());
  };
  entity('&', "&amp;");
  entity('<', "&lt;");
  entity('>', "&gt;");
  entity('\'', "&apos;");
  entity('"', "&quot;");
  return written;
}();

void appendEscaped(std::string& out, std::string_view text) {
  // Answers carry JSON and XML as text, dense with entities: the written size is counted first, then
  // every byte is written into place the same way, without a branch or an append per entity.
  std::size_t size = 0;
  for (const char c : text) size += kWritten[static_cast<unsigned char>(c)].size;
  if (size == text.size()) {
    out.append(text);
    return;
  }
  const std::size_t at = out.size();
  // Each byte's whole table entry is copied: room for the last one's spare bytes, cut off after.
  out.resize(at + size + sizeof(Written::text));
  char* to = out.data() + at;
  for (const char c : text) {
    const Written& as = kWritten[static_cast<unsigned char>(c)];
    std::memcpy(to, as.text.data(), as.text.size());
    to += as.size;
  }
  out.resize(at + size);
}

void appendInteger(std::string& out, std::int64_t value) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

void appendVar(std::string& out, const std::string& name, const ext::AnswerValue& value) {
  out += "<var n='";
  appendEscaped(out, name);
  out += "' t='";
  if (const auto* text = std::get_if<std::string>(&value)) {
    out += "s'>";
    appendEscaped(out, *text);
  } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
    out += "n'>";
    appendInteger(out, *number);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    out += *flag ? "b'>1" : "b'>0";
  } else if (const auto* real = std::get_if<double>(&value)) {
    // A real number is written as a record writes it; one that is not finite has no written form.
    const std::string written = platform::sfs::protocol::SfsObject::textOf(*real);
    out += written.empty() ? "x'>" : "n'>";
    out += written;
  } else {
    out += "x'>";
  }
  out += "</var>";
}

}  // namespace

void appendXmlAnswer(std::string& out, const ext::Answer& answer, int fromRoom) {
  const auto& fields = answer.fields();
  std::array<const std::pair<std::string, ext::AnswerValue>*, 16> few{};
  std::vector<const std::pair<std::string, ext::AnswerValue>*> many;
  const std::pair<std::string, ext::AnswerValue>** order = few.data();
  if (fields.size() > few.size()) {
    many.resize(fields.size());
    order = many.data();
  }
  for (std::size_t i = 0; i < fields.size(); ++i) order[i] = &fields[i];
  std::sort(order, order + fields.size(), [](const auto* a, const auto* b) { return a->first < b->first; });

  out += "<msg t='xt'><body action='xtRes' r='";
  appendInteger(out, fromRoom);
  out += "'><![CDATA[<dataObj>";
  for (std::size_t i = 0; i < fields.size(); ++i) appendVar(out, order[i]->first, order[i]->second);
  out += "</dataObj>]]></body></msg>";
}

}  // namespace server::app
