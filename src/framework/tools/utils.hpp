#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework::tools {

/**
 * Small text, number and path helpers, all static.
 *
 * The two helpers that work on the display tree (the filter listing of a text field and moving a
 * container's registration point) come with the display tree, in their own files.
 */
class utils {
 public:
  /** "HH:MM:SS" of whole seconds (a fraction is dropped, below 0 counts as 0); hours may pass 99. */
  static std::string fromSecondsToTime(double seconds);

  /**
   * The value rounded to `decimals` (halves up) with grouped thousands: european "1.234.567,89",
   * otherwise "1,234,567.89". Without forceDecimals a whole value has no fraction and trailing zeros
   * are not added; with it, the fraction has exactly `decimals` digits.
   */
  static std::string numberFormat(double value, int decimals = 2, bool forceDecimals = false, bool european = true);

  /**
   * Every occurrence of search in text replaced, in one pass from left to right: a replacement that
   * holds the search text is not searched again. An empty search leaves the text as it is.
   */
  static std::string replaceAll(std::string_view search, std::string_view replacement, std::string_view text);

  /** A uniformly drawn whole number from min to max, both included. */
  static int randomMinMax(int min, int max);

  /**
   * Each token, in order, replaces the next "%s" of the text; a token's own text is never searched.
   * Tokens beyond the markers are ignored.
   */
  static std::string updateStringWithTokens(std::string_view text, const std::vector<std::string>& tokens);

  /** The URL-decoded address without its last path segment and the "/" before it; "" without a "/". */
  static std::string getSWFPath(std::string_view url);
  /** The URL-decoded address's last path segment up to its first ".". */
  static std::string getSWFName(std::string_view url);
  /** getSWFPath(url) + "/strings/" + language + "/" + getSWFName(url) + "_" + language + ".xml". */
  static std::string getLocaleFile(std::string_view url, std::string_view language);
  /** The part after the last "::" of a qualified class name. */
  static std::string getMyClassName(std::string_view qualifiedName);
  /** The text without white space at its start and end. */
  static std::string trim(std::string_view text);

  /** Percent-escapes undone; a "%" not followed by two hex digits stays as it is. */
  static std::string urlDecode(std::string_view text);
};

}  // namespace framework::tools
