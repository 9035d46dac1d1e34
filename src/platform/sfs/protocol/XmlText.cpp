/*
 * Converts between plain text and its XML forms, each way in one pass from left to right. Encoding
 * either replaces single characters or wraps the whole text in CDATA; decoding looks for an
 * ampersand, finds the next semicolon and replaces what lies between if it is known. Input that
 * cannot be decoded is copied through, so no conversion here reports failure.
 */
#include "platform/sfs/protocol/XmlText.hpp"

#include <cstdint>

#include "platform/base/Text.hpp"

namespace platform::sfs::protocol {

namespace {

// A numeric reference's code point when it is one a text may hold (no NUL, no surrogate, in range).
bool numericReference(std::string_view body, std::uint32_t& cp) {
  // The body is what follows "#": "x41" is read in base 16 and "65" in base 10, and both give 65.
  int radix = 10;
  if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
    radix = 16;
    body.remove_prefix(1);
  }
  if (body.empty() || body.size() > 8) return false;
  const auto read = base::parseNumber<std::uint32_t>(body, radix);
  if (!read) return false;
  cp = *read;
  return cp != 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::string XmlText::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without this cast they
        // would pass the control test and index kHex below zero.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          static constexpr char kHex[] = "0123456789ABCDEF";
          out += "&#x";
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 0xF]);
          out.push_back(';');
        } else {
          out.push_back(c);
        }
      }
    }
  }
  return out;
}

std::string XmlText::cdata(std::string_view text) {
  std::string out = "<![CDATA[";
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = text.find("]]>", pos);
    if (hit == std::string_view::npos) break;
    // For "a]]>b" the hit is 1, so "a]]" goes into the first section and the scan resumes at 3,
    // leaving ">b" for the second.
    out.append(text.substr(pos, hit + 2 - pos));  // "...]]" then reopen before ">"
    out += "]]><![CDATA[";
    pos = hit + 2;
  }
  out.append(text.substr(pos));
  out += "]]>";
  return out;
}

std::string XmlText::decodeEntities(std::string_view text) {
  static constexpr struct {
    std::string_view name;
    char c;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '&') {
      const std::size_t semi = text.find(';', i + 1);
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string_view body = text.substr(i + 1, semi - i - 1);
        bool done = false;
        for (const auto& e : kNamed)
          if (body == e.name) {
            out.push_back(e.c);
            done = true;
            break;
          }
        std::uint32_t cp = 0;
        if (!done && body.size() > 1 && body[0] == '#' && numericReference(body.substr(1), cp)) {
          base::appendUtf8(out, cp);
          done = true;
        }
        if (done) {
          // Continuing behind the semicolon keeps decoded output from being decoded again: an
          // encoded ampersand followed by "lt;" ends as the four characters of that entity.
          i = semi + 1;
          continue;
        }
      }
    }
    // Copies just one character, so a real reference right after a stray ampersand is still found.
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace platform::sfs::protocol
