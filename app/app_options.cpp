/*
 * Turns the argument list into AppOptions in one pass from left to right, stopping at the first
 * error with a message and no options. An option with a value consumes the argument after it, and
 * a repeated option overwrites the earlier one. Help is only recorded, so the arguments after it
 * are still checked.
 */
#include "app/app_options.h"

#include <charconv>

namespace {

// The number must fill the whole text: "12px", " 12", "+12", an empty text and values too big for
// an int all fail. A minus sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    // Empty pieces are skipped, so "a,,b," gives "a" and "b", and a text of commas alone gives an
    // empty list. Spaces are kept.
    if (comma > start) out.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::string AppUsage() {
  return "Usage: linkbattle [options]\n"
         "  --headless            run without a window (the frame loop on a fixed 1/60 s step)\n"
         "  --frames N            quit after N frames\n"
         "  --data-dir DIR        keep the save file, settings and analytics store in DIR\n"
         "                        (default: $LINKBATTLE_DATA_DIR, else the user's data folder)\n"
         "  --screenshot FILE     write the window to FILE (PNG) after the last frame\n"
         "  --scene NAME          start from scene NAME\n"
         "  --window-size WxH     open the window W x H pixels (other screen shapes)\n"
         "  --ntp-servers A,B     ask these time servers instead of the built-in list\n"
         "  --help                show this text\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Advancing the loop's own index keeps the value from being read as an option on the next
      // turn. It is taken as it stands, even when it begins with dashes.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Negative counts are refused, which leaves the default of -1 to mean no limit.
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of 0 or more, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--window-size") {
      if (!value(v)) return std::nullopt;
      size_t x = v.find('x');
      // The missing "x" is tested first, so the substr calls run only with a valid position.
      // "1080x2400" splits into 1080 and 2400; "1080x24x0" fails because "24x0" is not a whole
      // number.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), o.windowWidth) ||
          !ParseInt(v.substr(x + 1), o.windowHeight) || o.windowWidth < 1 || o.windowHeight < 1) {
        error = "--window-size needs a size like 1080x2400, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--ntp-servers") {
      if (!value(v)) return std::nullopt;
      o.ntpServers = SplitCommas(v);
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}
