/*
 * Reads table text with plain character tests and std::from_chars, neither of which consults the
 * locale. The views that Trim and Split return point into the caller's text, so that text must
 * outlive them. Both parsers check the shape of the whole text first and convert afterwards,
 * giving nullopt rather than a partly read value.
 */
#include "core/table_text.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsUnicodeSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes the code point starting at `pos`; length 0 when the bytes are not valid UTF-8.
char32_t DecodeAt(std::string_view s, size_t pos, size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  length = 0;
  if (b0 < 0x80) {
    length = 1;
    return b0;
  }
  // The lead byte gives the length: 0xE3 starts 3 bytes. A stray continuation byte (0x80 to 0xBF)
  // and a sequence cut off by the end of the text both fail.
  size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (n == 0 || pos + n > s.size()) return 0;
  // Keeps the value bits of the lead byte. For E3 80 80 the mask is 0x0F, leaving 3; two shifts by
  // 6 bits then give 0x3000, the ideographic space.
  char32_t c = b0 & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // Set only after every continuation byte has passed, so a failure leaves 0, which Trim takes as
  // its sign to stop.
  length = n;
  return c;
}

std::string_view TrimNumberSpace(std::string_view s) {
  while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes a leading '-' but no '+': drop a lone '+', keep "+-" so that it fails.
std::string_view DropPlusSign(std::string_view s) {
  if (s.size() >= 2 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

}  // namespace

std::string_view TableText::Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t len = 0;
    const char32_t c = DecodeAt(text, begin, len);
    if (len == 0 || !IsUnicodeSpace(c)) break;
    begin += len;
  }
  size_t end = text.size();
  while (end > begin) {
    // Step back to the first byte of the last code point.
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    size_t len = 0;
    const char32_t c = DecodeAt(text, start, len);
    // The decoded code point must fill exactly the bytes stepped over. A space followed by a stray
    // 0x80 decodes to length 1 where 2 bytes were passed, so trimming stops and both stay.
    if (len != end - start || !IsUnicodeSpace(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::optional<int32_t> TableText::ParseInt(std::string_view text) {
  std::string_view s = DropPlusSign(TrimNumberSpace(text));
  const size_t digitsAt = !s.empty() && s.front() == '-' ? 1 : 0;
  // Turns away empty text and a lone "-"; a lone "+" was kept by DropPlusSign and fails the digit
  // test below.
  if (s.size() == digitsAt) return std::nullopt;
  for (size_t i = digitsAt; i < s.size(); ++i)
    if (!IsDigit(s[i])) return std::nullopt;
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The digits are already checked, so what fails here is the range: "2147483648" gives nullopt.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> TableText::ParseFloat(std::string_view text) {
  // Unlike ParseInt, this also drops Unicode white space at the ends, such as a no-break space.
  std::string_view s = DropPlusSign(TrimNumberSpace(Trim(text)));
  // Check the shape first: from_chars alone would also take "inf", "nan" and the like.
  size_t i = !s.empty() && s.front() == '-' ? 1 : 0;
  // Digits before and after the point count together, so ".5" and "5." pass while "." fails.
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over fails the whole text, as the comma in "1,000" does.
  if (i != s.size()) return std::nullopt;
  float value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // A well-formed number can still be too large for a float: "1e99" gives nullopt.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> TableText::Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest of the text is always added, so the result has at least one piece: the whole text
      // when there is no separator, an empty piece for empty text.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}
