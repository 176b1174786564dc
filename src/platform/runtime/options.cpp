// Device profiles and command-line options.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/runtime/runtime.h"

namespace rt {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Sane limits for --size: smaller than a phone's status bar is useless,
// larger than 8K is not a device.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;
// Fits a 32-bit int, the type parsePositive reads into.
constexpr int kMaxFrames = 1000000000;

// Accepts plain decimal digits for a value from 1 to max, and leaves out untouched on failure.
// With max 8192, "0768" gives 768, while "0", "8193", "+5" and "5 " are refused.
bool parsePositive(std::string_view text, int max, int& out) {
  if (text.empty()) return false;
  // from_chars alone would take a minus sign and stop quietly at the first other character.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A digit string too large for int, such as "99999999999", ends here with an out-of-range error.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  if (v < 1 || v > max) return false;
  out = v;
  return true;
}

std::string deviceNames() {
  std::string names;
  for (const auto& p : deviceProfiles()) {
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

}  // namespace

bool DeviceProfile::isIOS() const { return lower(os).find("iphone") != std::string::npos; }

// Looks at the manufacturer, where isIOS looks at the os string.
bool DeviceProfile::isAndroid() const {
  return lower(manufacturer).find("android") != std::string::npos;
}

// Built once on first use and never changed, so the pointers findDeviceProfile returns stay valid
// while the program runs.
const std::vector<DeviceProfile>& deviceProfiles() {
  static const std::vector<DeviceProfile> profiles = {
      {"ipad", "Apple iOS", "iPhone OS 7.1 iPad2,1", 1024, 768, 132},
      {"iphone5", "Apple iOS", "iPhone OS 7.1 iPhone5,1", 1136, 640, 326},
      {"ipad-retina", "Apple iOS", "iPhone OS 7.1 iPad3,1", 2048, 1536, 264},
      {"desktop", "Linux", "Linux", 1024, 768, 96},
  };
  return profiles;
}

// The match is exact and case-sensitive: "ipad" is found, "iPad" gives null.
const DeviceProfile* findDeviceProfile(std::string_view name) {
  for (const auto& p : deviceProfiles())
    if (p.name == name) return &p;
  return nullptr;
}

// Splits at the first x of either case, so "1024X768" gives 1024 and 768. In "1024x768x2" the
// second part is "768x2", which is not all digits and fails. Both sides go through locals, so
// width and height change only when the whole text is valid.
bool parseSize(std::string_view text, int& width, int& height, std::string& error) {
  auto x = text.find_first_of("xX");
  int w = 0, h = 0;
  // The npos test must come first: with no x, x + 1 would wrap to 0 and the whole text would be
  // read as the height.
  if (x == std::string_view::npos || !parsePositive(text.substr(0, x), kMaxSide, w) ||
      !parsePositive(text.substr(x + 1), kMaxSide, h) || w < kMinSide || h < kMinSide) {
    std::ostringstream msg;
    msg << "--size wants WIDTHxHEIGHT with each side from " << kMinSide << " to " << kMaxSide
        << " pixels (such as 1024x768), not '" << text << "'";
    error = msg.str();
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::string usage(std::string_view program) {
  std::ostringstream out;
  out << "Usage: " << program << " [options]\n"
      << "Options:\n"
      << "  --device NAME      device to simulate: " << deviceNames() << " (default ipad)\n"
      << "  --size WxH         screen resolution in pixels, replacing the device's\n"
      << "  --headless         no window (offscreen; software rendering unless\n"
      << "                     --renderer accelerated)\n"
      << "  --renderer KIND    software or accelerated (default: accelerated in a\n"
      << "                     window where the machine has it, else software)\n"
      << "  --frames N         stop after N frames\n"
      << "  --screenshot FILE  write the last frame as a PNG at the device's size\n"
      << "  --bundle DIR       read the game's files from DIR (default: bundle/ beside\n"
      << "                     the executable)\n"
      << "  --data-dir DIR     keep saves in DIR (default: $XDG_DATA_HOME/<game>, else\n"
      << "                     ~/.local/share/<game>)\n"
      << "  --quiet            no debug trace lines\n"
      << "  --help             this list\n";
  return out.str();
}

// Reads the arguments from left to right and returns at the first error, with the options set up
// to then still in the result; callers must look at error first. A repeated option overrides its
// earlier value.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string name(arg);
    std::optional<std::string> inlineValue;
    if (arg.starts_with("--")) {
      // Only the first '=' splits, so "--data-dir=/a=b" gives the value "/a=b".
      auto eq = arg.find('=');
      if (eq != std::string_view::npos) {
        name = std::string(arg.substr(0, eq));
        inlineValue = std::string(arg.substr(eq + 1));
      }
    }
    // For options without a value: "--quiet=1" is an error and is not ignored.
    auto flag = [&]() {
      if (inlineValue) {
        r.error = name + " takes no value";
        return false;
      }
      return true;
    };
    // Takes the inline value if there is one, else the next argument.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Advancing i here keeps the outer loop from reading the value as an option of its own.
        out = args[++i];
      } else {
        r.error = name + " needs a value";
        return false;
      }
      // Catches both "--bundle=" and an empty argument after "--bundle".
      if (out.empty()) {
        r.error = name + " needs a non-empty value";
        return false;
      }
      return true;
    };
    std::string v;
    if (name == "--help" || name == "-h") {
      if (!flag()) return r;
      o.help = true;
    } else if (name == "--headless") {
      if (!flag()) return r;
      o.headless = true;
    } else if (name == "--quiet") {
      if (!flag()) return r;
      o.quiet = true;
    } else if (name == "--device") {
      if (!value(v)) return r;
      // Checked here so that the name stored in the options is one findDeviceProfile knows.
      if (!findDeviceProfile(v)) {
        r.error = "unknown device '" + v + "' (known: " + deviceNames() + ")";
        return r;
      }
      o.device = v;
    } else if (name == "--size") {
      if (!value(v)) return r;
      if (!parseSize(v, o.width, o.height, r.error)) return r;
    } else if (name == "--renderer") {
      if (!value(v)) return r;
      if (v == "software") o.renderer = RendererChoice::Software;
      else if (v == "accelerated") o.renderer = RendererChoice::Accelerated;
      else if (v == "auto") o.renderer = RendererChoice::Automatic;
      else {
        r.error = "--renderer wants software or accelerated, not '" + v + "'";
        return r;
      }
    } else if (name == "--frames") {
      if (!value(v)) return r;
      if (!parsePositive(v, kMaxFrames, o.frames)) {
        r.error = "--frames wants a whole number from 1 to " + std::to_string(kMaxFrames) +
                  ", not '" + v + "'";
        return r;
      }
    } else if (name == "--screenshot") {
      if (!value(v)) return r;
      o.screenshot = v;
    } else if (name == "--bundle") {
      if (!value(v)) return r;
      o.bundleDir = v;
    } else if (name == "--data-dir") {
      if (!value(v)) return r;
      o.dataDir = v;
    } else if (arg.starts_with("-")) {
      // Uses name and not arg, so the message for "--foo=bar" mentions only "--foo".
      r.error = "unknown option '" + name + "'";
      return r;
    } else {
      r.error = "unexpected argument '" + std::string(arg) + "'";
      return r;
    }
  }
  return r;
}

ParseResult parseOptions(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program name. A null entry becomes an empty string, which the other
  // overload reports as an unexpected argument.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parseOptions(args);
}

}  // namespace rt
