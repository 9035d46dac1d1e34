#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server::storage {

/**
 * SQL written in our own code, kept for the life of the process (declare it `static const`). Each one
 * has a number of its own, by which every database finds the statements it compiled from it without
 * hashing the text on each use.
 */
class Sql {
 public:
  explicit Sql(std::string text);
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;
  Sql(Sql&&) noexcept = default;
  Sql& operator=(Sql&&) noexcept = default;

  const std::string& text() const { return _text; }
  std::size_t slot() const { return _slot; }

 private:
  std::string _text;
  std::size_t _slot;
};

}  // namespace server::storage
