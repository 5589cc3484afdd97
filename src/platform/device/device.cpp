// Device services: language from the locale, the install identifier, handing addresses to the browser.
#include "platform/device/device.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/core/world_state.h"
#include "platform/device/device_browser.h"

namespace engine::device {

namespace fs = std::filesystem;

namespace {

// The program's own settings, made at its start.
std::optional<std::string> languageOverride;
std::function<void()> dataPersister;
std::atomic<bool> headless{true};  // so that no test or tool ever starts a browser by accident

// What belongs to one world: its data folder, its vibrator, and an identifier that could not be written
// to its data folder (it lasts for this launch).
struct WorldDevice : WorldState::Part {
    // Empty means not chosen yet: dataDirectory() fills in the default at the first read, so
    // setting an empty path brings the default back.
    fs::path dataDirectory;
    std::function<void(int)> vibrator;
    // The data directory for which the identifier below was made. uniqueIdentifier() reuses that
    // identifier only while the two directories match.
    fs::path unstoredIdentifierDirectory;
    std::string unstoredIdentifier;
};
const WorldState::Registration<WorldDevice> kDevicePart;

// Looked up anew on each call, because the current world of a thread can change between two calls.
WorldDevice& world() { return WorldState::current().part<WorldDevice>(); }

constexpr const char* kIdentifierFile = "device-id";
// newIdentifier() writes four 32-bit words as eight hex digits each, 4 * 8 = 32, and
// isIdentifier() refuses every other length, so the two must change together.
constexpr size_t kIdentifierLength = 32;

std::string lowercase(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char may hold for bytes above 0x7F,
    // hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The keys are lower case, so a code must go through lowercase() before the lookup. Several codes
// may share one name, as nb, nn and no do. Chinese is left out because languageFromLocale()
// settles it before it looks here.
const std::unordered_map<std::string, std::string>& languagesByCode() {
    static const std::unordered_map<std::string, std::string> table = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
        {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
        {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    return table;
}

// Chinese is the one language whose name depends on what follows the code: the region or the script.
std::string chineseVariant(std::string_view rest) {
    // Each turn takes one part off the front and compares it in lower case. "CN" matches nothing
    // and leaves the rest empty, which ends in the simplified name, as does a bare "zh" with
    // nothing after it.
    while (!rest.empty()) {
        const size_t split = rest.find_first_of("_-");
        const std::string part = lowercase(rest.substr(0, split));
        if (part == "tw" || part == "hk" || part == "mo" || part == "hant") return "ChineseTraditional";
        // At the last part split is npos, and npos + 1 would wrap to 0 and give the same text
        // again without end, so the rest is emptied instead.
        rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    }
    return "ChineseSimplified";
}

// Upper-case digits are refused too, so a stored line holding them counts as no identifier and is
// replaced.
bool isIdentifier(std::string_view text) {
    if (text.size() != kIdentifierLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string newIdentifier() {
    std::array<std::uint32_t, 4> words{};
    try {
        // Both making the source and drawing from it can throw, so both stand inside the try.
        std::random_device source;
        for (std::uint32_t& word : words) word = source();
    } catch (const std::exception& e) {
        // Without an entropy source the identifier only has to differ between installs.
        log::warning(std::string("device: no random source (") + e.what() + "), using the clock");
        std::seed_seq seed{static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
                           static_cast<std::uint64_t>(getpid())};
        std::mt19937 generator(seed);
        // Fills all four words again, including those the random source may have set before it
        // threw.
        for (std::uint32_t& word : words) word = static_cast<std::uint32_t>(generator());
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    // The highest four bits come first and leading zeros are kept: 0x2A becomes "0000002a". This
    // keeps the length fixed whatever the words are.
    for (std::uint32_t word : words)
        for (int shift = 28; shift >= 0; shift -= 4) id += digits[(word >> shift) & 0xF];
    return id;
}

// A missing file, an empty one and a malformed first line all give nullopt, and the caller then
// makes a new identifier. Space at the end of the line, such as a carriage return, is dropped
// before the check.
std::optional<std::string> readIdentifier(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!isIdentifier(line)) return std::nullopt;
    return line;
}

// Written beside and renamed over, so a crash never leaves half an identifier behind.
bool storeIdentifier(const fs::path& directory, const std::string& id) {
    std::error_code ec;
    // The error is not looked at here: if the directory cannot be made, opening the partial file
    // fails and the stream check below reports it.
    fs::create_directories(directory, ec);
    const fs::path file = directory / kIdentifierFile;
    // In the same directory as the final file, because a rename replaces its target in one step
    // only within one file system.
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << id << '\n';
        // Closing flushes the buffer, so a full disk may show up only now; the stream has to be
        // tested after this, not after the write.
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            return false;
        }
    }
    fs::rename(partial, file, ec);
    if (ec) {
        fs::remove(partial, ec);
        return false;
    }
    // Comes after the rename, so that the persister finds the finished file under its final name.
    persistData();
    return true;
}

// Control bytes are shown escaped, so a refused address cannot forge or break log lines.
std::string printable(std::string_view text) {
    std::string out;
    static const char digits[] = "0123456789ABCDEF";
    for (char c : text) {
        // As a plain char, a byte from 0x80 up could be negative and pass for a control byte
        // below. Unsigned, it is copied unchanged, so UTF-8 text stays readable; a newline becomes
        // \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool isWebAddress(std::string_view url) {
    // Eight characters hold the longer of the two schemes, and substr simply takes less from a
    // shorter address. Only this copy is in lower case; the address itself keeps its letters.
    const std::string lowered = lowercase(url.substr(0, 8));
    size_t schemeLength = 0;
    if (lowered.starts_with("https://"))
        schemeLength = 8;
    else if (lowered.starts_with("http://"))
        schemeLength = 7;
    // A scheme with nothing after it is refused as well.
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace

std::string languageFromLocale(std::string_view locale) {
    // Cuts off the encoding and the modifier: "pt_BR.UTF-8" leaves "pt_BR", whose code "pt" gives
    // Portuguese, and "C.UTF-8" leaves "C", which counts as English. With neither mark, end is
    // npos and the whole text stays.
    const size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    if (name.empty() || name == "C" || name == "POSIX") return "English";
    const size_t split = name.find_first_of("_-");
    const std::string code = lowercase(name.substr(0, split));
    if (code == "zh") return chineseVariant(split == std::string_view::npos ? "" : name.substr(split + 1));
    const auto& table = languagesByCode();
    const auto found = table.find(code);
    return found == table.end() ? "Unknown" : found->second;
}

std::string languageFromName(std::string_view nameOrCode) {
    // A code is two or three letters, then perhaps a region or a script after - or _.
    const std::size_t split = nameOrCode.find_first_of("_-");
    const std::size_t letters = split == std::string_view::npos ? nameOrCode.size() : split;
    // The shortest name in the table, "Thai", has four letters, so no name there is taken for a
    // code. "pt-BR" has two letters before the dash and is looked up. Empty text is returned as it
    // is, not as English.
    if (letters < 2 || letters > 3) return std::string(nameOrCode);
    const std::string language = languageFromLocale(nameOrCode);
    // A code outside the table comes back as it was given, so "Unknown" is not passed on.
    return language == "Unknown" ? std::string(nameOrCode) : language;
}

std::string systemLanguage() {
    if (languageOverride) return *languageOverride;
    // GNU's LANGUAGE comes first: the languages in the order the user prefers, "de_AT:de:en"; the first
    // one known is taken.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string language = languageFromLocale(rest.substr(0, colon));
            // An empty entry has to be skipped by itself, since languageFromLocale() answers
            // "English" for it: ":de" must give German. In "xx:de" the unknown first entry is
            // passed over in the same way.
            if (!rest.substr(0, colon).empty() && language != "Unknown") return language;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The first variable with a value decides, even when its language is "Unknown"; the later ones
    // are not tried then. An empty value counts as not set.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return languageFromLocale(value);
    return "English";
}

void overrideSystemLanguage(std::string name) {
    if (name.empty())
        languageOverride.reset();
    else
        languageOverride = std::move(name);
}

// The reference points into the current world's part, so a later setDataDirectory() on that world
// changes what it shows.
const fs::path& dataDirectory() {
    WorldDevice& w = world();
    if (w.dataDirectory.empty()) w.dataDirectory = defaultDataDirectory();
    return w.dataDirectory;
}

void setDataDirectory(const fs::path& directory) { world().dataDirectory = directory; }

void persistData() {
    if (dataPersister) dataPersister();
}

void setDataPersister(std::function<void()> persister) { dataPersister = std::move(persister); }

namespace {

// An XDG base directory's "zintaro" folder: the variable's value when absolute (relative values are to be
// ignored, by the base directory rules), else the home's folder of that kind.
fs::path baseDirectory(const char* variable, const fs::path& underHome, const char* homeless) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return fs::path(xdg) / "zintaro";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME the password database is asked; it returns null for a user that has no
        // entry.
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    // With no home at all the folder is a relative one, so it lies under the working directory.
    if (!home || !*home) return fs::path(homeless);
    return fs::path(home) / underHome / "zintaro";
}

}  // namespace

fs::path defaultDataDirectory() { return baseDirectory("XDG_DATA_HOME", fs::path(".local") / "share", ".zintaro"); }

fs::path defaultCacheDirectory() { return baseDirectory("XDG_CACHE_HOME", ".cache", ".zintaro-cache"); }

std::string uniqueIdentifier() {
    const fs::path& directory = dataDirectory();
    // The file is read on every call, ahead of the identifier kept in memory, so a valid one that
    // turns up there later takes over.
    if (std::optional<std::string> stored = readIdentifier(directory / kIdentifierFile)) return *stored;
    WorldDevice& w = world();
    // Gives the same answer for the rest of the launch after a failed write, without trying to
    // store again in that directory.
    if (!w.unstoredIdentifier.empty() && w.unstoredIdentifierDirectory == directory) return w.unstoredIdentifier;
    std::string id = newIdentifier();
    if (!storeIdentifier(directory, id)) {
        log::warning("device: cannot store the device identifier in " + directory.string() +
                     "; it lasts for this launch");
        w.unstoredIdentifierDirectory = directory;
        w.unstoredIdentifier = id;
    }
    return id;
}

bool openURL(std::string_view url) {
    if (!isWebAddress(url)) {
        log::warning("device: refused to open \"" + printable(url) + "\": only http and https addresses are opened");
        return false;
    }
    // Traced before the headless test, so runs without a browser still record the address; refused
    // ones never get here.
    if (trace::enabled()) {
        trace::Event ev("url");
        ev["url"] = std::string(url);
        trace::emit(ev);
    }
    // Headless counts as handed on: the result is true and startBrowser() is not called.
    return headless || startBrowser(std::string(url));
}

void setHeadless(bool on) { headless = on; }

namespace {
// Zero by zero until setWindowSize() is first called.
std::atomic<int> windowWidth{0}, windowHeight{0};
std::atomic<bool> windowFullscreen{false};
}  // namespace

WindowPlacement windowPlacement() { return {windowWidth, windowHeight, windowFullscreen}; }
void setWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
}
void setFullscreen(bool fullscreen) { windowFullscreen = fullscreen; }

void vibrate(int milliseconds) {
    const std::function<void(int)>& vibrator = world().vibrator;
    // An empty std::function throws when called, so it is tested first. Durations of zero or less
    // stop here and never reach the vibrator.
    if (vibrator && milliseconds > 0) vibrator(milliseconds);
}

void setVibrator(std::function<void(int)> vibrator) { world().vibrator = std::move(vibrator); }

std::string escapeURL(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Spelled out as ASCII ranges because isalnum depends on the C locale. A "+" in the text
        // is not kept but becomes %2B, so it cannot be confused with an encoded space.
        const bool keptAsIs = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '_' || c == '.' || c == '*';
        if (keptAsIs) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // Works byte by byte, so one UTF-8 letter can give several groups: "é", the bytes C3
            // A9, becomes "%C3%A9".
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

}  // namespace engine::device
