/*
 * Answers a small SELECT language over the social network's players and friendships. The text is
 * first cut into tokens, then a recursive-descent parser reads them and evaluates each query as
 * soon as it is parsed, so an inner query has become a plain set of values before the outer one
 * filters its rows. The viewer's id goes along throughout: it decides which rows exist at all and
 * is what `me()` stands for. Failures come back as parser errors with one shared code.
 */
#include "server/social/Fql.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace server::social {

using nlohmann::json;
using platform::base::Error;
using platform::base::Result;

namespace {

constexpr int kParserError = 601;
// The outermost query has depth 0, so depths 0 to 3 are accepted: four SELECTs inside one another,
// and a fifth is refused.
constexpr int kMaxDepth = 3;

struct Token {
  enum Kind { Word, Number, Text, Symbol, End } kind;
  std::string text;
};

Error parserError(const std::string& why) { return Error{kParserError, "Parser error: " + why}; }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Words are lowered, so keywords and columns match in either case, while quoted texts keep theirs.
// Numbers stay text and are compared as such: `007` does not equal `7`. A sign or a decimal point
// is refused as unexpected.
Result<std::vector<Token>> tokens(std::string_view query) {
  std::vector<Token> out;
  for (std::size_t at = 0; at < query.size();) {
    const unsigned char c = query[at];
    if (std::isspace(c) != 0) {
      ++at;
    } else if (std::isalpha(c) != 0 || c == '_') {
      const auto end = std::find_if(query.begin() + at, query.end(),
                                    [](unsigned char d) { return std::isalnum(d) == 0 && d != '_'; });
      out.push_back({Token::Word, lower(std::string(query.begin() + at, end))});
      at = end - query.begin();
    } else if (std::isdigit(c) != 0) {
      const auto end =
          std::find_if(query.begin() + at, query.end(), [](unsigned char d) { return std::isdigit(d) == 0; });
      out.push_back({Token::Number, std::string(query.begin() + at, end)});
      at = end - query.begin();
    } else if (c == '\'' || c == '"') {
      std::string text;
      std::size_t i = at + 1;
      for (; i < query.size() && query[i] != static_cast<char>(c); ++i) {
        // A backslash takes the next character as it is, so `'it\'s'` gives `it's`. As the last
        // character of the query it is kept, and the text then counts as not closed.
        if (query[i] == '\\' && i + 1 < query.size()) ++i;
        text += query[i];
      }
      if (i >= query.size()) return parserError("a text is not closed");
      out.push_back({Token::Text, std::move(text)});
      at = i + 1;
    } else if (c == '(' || c == ')' || c == ',' || c == '=') {
      out.push_back({Token::Symbol, std::string(1, static_cast<char>(c))});
      ++at;
    } else {
      return parserError(std::string("unexpected '") + static_cast<char>(c) + "'");
    }
  }
  out.push_back({Token::End, ""});
  return out;
}

/** The rows of one table as the viewer may see them, every column as text. */
std::vector<json> tableRows(const SocialNetwork& network, const std::string& table, std::string_view viewer) {
  std::vector<json> rows;
  // A viewer the network does not know sees no rows, which gives an empty answer and not an error.
  const auto self = network.player(viewer);
  if (!self) return rows;
  if (table == "friend") {
    for (const auto& other : network.friendsOf(viewer)) rows.push_back({{"uid1", self->id}, {"uid2", other.id}});
    return rows;
  }
  // Only the viewer and the viewer's friends: asking for somebody else's uid finds nothing, just
  // as an unknown uid does.
  std::vector<SocialPlayer> visible{*self};
  for (auto& other : network.friendsOf(viewer)) visible.push_back(std::move(other));
  for (const auto& p : visible)
    rows.push_back({{"uid", p.id}, {"name", p.name}, {"email", p.email}, {"birthday", p.birthday}});
  return rows;
}

// These names must match the keys `tableRows` writes, since `select` checks columns here and then
// reads them from the rows unchecked. Every table but `friend` gets the user columns; `select` has
// refused unknown tables by then.
const std::vector<std::string>& columnsOf(const std::string& table) {
  static const std::vector<std::string> user{"uid", "name", "email", "birthday"};
  static const std::vector<std::string> friendship{"uid1", "uid2"};
  return table == "friend" ? friendship : user;
}

class Parser {
 public:
  Parser(const SocialNetwork& network, std::string_view viewer, std::vector<Token> tokens)
      : _network(network), _viewer(viewer), _tokens(std::move(tokens)) {}

  Result<json> whole() {
    auto rows = select(0);
    if (!rows) return rows;
    if (peek().kind != Token::End) return parserError("unexpected '" + peek().text + "' after the query");
    return rows;
  }

 private:
  struct Condition {
    std::string column;
    std::set<std::string> values;
  };

  const Token& peek() const { return _tokens[_at]; }
  // Stays on the closing End token however often it is called, so `peek` always has a token to
  // look at.
  Token next() { return _tokens[_at < _tokens.size() - 1 ? _at++ : _at]; }
  bool accept(const std::string& text) {
    if (peek().kind == Token::End || peek().text != text) return false;
    ++_at;
    return true;
  }
  Result<std::string> expectWord(const char* what) {
    if (peek().kind != Token::Word) return parserError(std::string("expected ") + what);
    return next().text;
  }

  // Reads one query and gives its rows as an array of objects. The names are all checked before a
  // row is read, so a wrong column is an error even when the table is empty. WHERE is required,
  // and its conditions can be joined by AND only.
  Result<json> select(int depth) {
    if (depth > kMaxDepth) return parserError("queries nest too deep");
    if (!accept("select")) return parserError("expected SELECT");
    std::vector<std::string> fields;
    do {
      auto field = expectWord("a column");
      if (!field) return field.error();
      fields.push_back(*field);
    } while (accept(","));
    if (!accept("from")) return parserError("expected FROM");
    auto table = expectWord("a table");
    if (!table) return table.error();
    if (*table != "user" && *table != "friend") return parserError("unknown table " + *table);
    const auto& columns = columnsOf(*table);
    for (const auto& field : fields)
      if (std::find(columns.begin(), columns.end(), field) == columns.end())
        return parserError(field + " is not a column of " + *table);
    if (!accept("where")) return parserError("expected WHERE");
    std::vector<Condition> conditions;
    do {
      auto condition = this->condition(depth, columns);
      if (!condition) return condition.error();
      conditions.push_back(std::move(*condition));
    } while (accept("and"));
    json rows = json::array();
    for (const json& row : tableRows(_network, *table, _viewer)) {
      const bool kept = std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) {
        // Looking up an absent key in a const json object is undefined, and `get` throws on a
        // value that is not text; the column checks and the all-text rows rule out both.
        return c.values.count(row[c.column].get<std::string>()) != 0;
      });
      if (!kept) continue;
      json picked = json::object();
      // A column named twice is written to the same key, so `select uid, uid` gives rows with one
      // column.
      for (const auto& field : fields) picked[field] = row[field];
      rows.push_back(std::move(picked));
    }
    return rows;
  }

  // Turns `=` and IN alike into a set of accepted values, `=` being a set of one. For `uid in
  // (select uid2 from friend where uid1 = me())` the inner query yields the friends' ids, and the
  // outer one keeps the users among them. An empty set matches no row.
  Result<Condition> condition(int depth, const std::vector<std::string>& columns) {
    auto column = expectWord("a column");
    if (!column) return column.error();
    if (std::find(columns.begin(), columns.end(), *column) == columns.end())
      return parserError(*column + " is not a column here");
    Condition condition{*column, {}};
    if (accept("=")) {
      auto value = this->value();
      if (!value) return value.error();
      condition.values.insert(*value);
      return condition;
    }
    if (!accept("in") || !accept("(")) return parserError("expected = or IN (");
    if (peek().text == "select") {
      auto rows = select(depth + 1);
      if (!rows) return rows.error();
      for (const json& row : *rows) {
        if (row.size() != 1) return parserError("a query inside IN selects one column");
        condition.values.insert(row.begin()->get<std::string>());
      }
    } else {
      do {
        auto value = this->value();
        if (!value) return value.error();
        condition.values.insert(*value);
      } while (accept(","));
    }
    if (!accept(")")) return parserError("expected )");
    return condition;
  }

  Result<std::string> value() {
    const Token token = next();
    if (token.kind == Token::Number || token.kind == Token::Text) return token.text;
    // `me` counts as a value only with both parentheses; without them the error below names `me`.
    if (token.kind == Token::Word && token.text == "me" && accept("(") && accept(")")) return std::string(_viewer);
    return parserError("expected a value, not '" + token.text + "'");
  }

  const SocialNetwork& _network;
  std::string_view _viewer;
  std::vector<Token> _tokens;
  std::size_t _at = 0;
};

}  // namespace

Result<json> Fql::run(const SocialNetwork& network, std::string_view viewer, std::string_view query) {
  // Checked before the query is cut up, so its length bounds the work and the memory the tokens
  // take.
  if (query.size() > MAX_QUERY) return parserError("the query is too long");
  auto list = tokens(query);
  if (!list) return list.error();
  return Parser(network, viewer, std::move(*list)).whole();
}

}  // namespace server::social
