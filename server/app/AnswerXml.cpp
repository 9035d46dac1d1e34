#include "server/app/AnswerXml.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <variant>
#include <vector>

#include "platform/sfs/protocol/SfsObject.hpp"

namespace server::app {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t plain = 0;  // start of the run of characters copied as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* entity = nullptr;
    switch (c) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '\'': entity = "&apos;"; break;
      case '"': entity = "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') continue;
    }
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    if (entity) {
      out += entity;
    } else {
      const auto u = static_cast<unsigned char>(c);
      out += "&#x";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
      out.push_back(';');
    }
  }
  out.append(text.substr(plain));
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
