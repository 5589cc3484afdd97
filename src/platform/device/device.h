// Device services: system language, per-install identifier, opening web addresses, form encoding.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::device {

// English name of the system language ("English", "Spanish", ...) from the locale environment
// (the first known language of LANGUAGE's list, else the first of LC_ALL, LC_MESSAGES, LANG that is
// set), unless overridden; "English" when no locale
// is set or it is C/POSIX, "Unknown" for a language outside the table (callers fall back on their own).
std::string systemLanguage();
// An empty name drops the override.
void overrideSystemLanguage(std::string name);
// Maps a locale like "es_ES.UTF-8" to its English language name; "Unknown" when not in the table.
std::string languageFromLocale(std::string_view locale);
// A language as a player names it on the command line: by its English name ("Spanish"), kept as it
// is, or by its code, with or without a region ("es", "pt-BR", "de_AT"), turned into that name.
std::string languageFromName(std::string_view nameOrCode);

// The current world's data directory: stored settings, local kit data, screenshots.
const std::filesystem::path& dataDirectory();
void setDataDirectory(const std::filesystem::path& directory);
// Default: $XDG_DATA_HOME/zintaro, else $HOME/.local/share/zintaro.
std::filesystem::path defaultDataDirectory();

// The cache directory: files the game can make again, kept to save time (linked shader programs).
// $XDG_CACHE_HOME/zintaro, else $HOME/.cache/zintaro.
std::filesystem::path defaultCacheDirectory();

// Makes the latest writes to the data directory durable now. The browser build keeps its files in
// memory until they are copied to the browser's storage; on the desktop they are on disk already, and
// with no persister set this does nothing.
void persistData();
void setDataPersister(std::function<void()> persister);

// A random identifier made once per install and kept in the data directory.
std::string uniqueIdentifier();

// Opens an http or https address in the browser, without a shell; other schemes are refused with a
// log line. Headless it is only traced. Returns whether the address was handed on.
bool openURL(std::string_view url);
// Headless is the default, so that nothing but the windowed game ever starts a browser.
void setHeadless(bool headless);

// The window's place on the desktop, one for the program: its size in points while it does not fill the
// screen, and whether it fills it. The window keeps them up to date and follows a change of
// `fullscreen` made elsewhere (the settings' switch); F11 flips it.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};
WindowPlacement windowPlacement();
void setWindowSize(int width, int height);
void setFullscreen(bool fullscreen);

// A short buzz of the device, where it has something to buzz: the phone of a browser, a gamepad with
// rumble. Without a vibrator installed (headless, a desktop with no gamepad) nothing happens. A
// backend installs its vibrator when it opens; an empty one removes it.
void vibrate(int milliseconds);
void setVibrator(std::function<void(int milliseconds)> vibrator);

// The clipboard: the system's while a window is open, else one kept for this launch. Setting it says
// whether the clipboard now holds the text (a system clipboard may hand a long text back as nothing).
bool setClipboardText(const std::string& text);
std::string clipboardText();

// Form encoding (application/x-www-form-urlencoded): letters, digits and "-_.*" stay, space is "+",
// every other byte is %XX.
std::string escapeURL(std::string_view text);

}  // namespace engine::device
