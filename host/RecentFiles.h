// The game data files opened last, as desktop programs list them under their File menu: the
// newest first, four at most, each once, kept in the settings store across sessions. Every way
// of opening a file adds it (load-games, the Open dialog, a pick in the list, a file dropped on
// the frame); a listed file that is gone when picked is told and taken off the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace refhost {

class Host;
class SettingsStore;

inline constexpr std::size_t kRecentFileCount = 4;

// The list after `path` was opened: `path` first, an earlier entry of the same file gone, the
// oldest dropped past the count.
std::vector<std::string> WithOpened(std::vector<std::string> files, const std::string& path);
// The texts of the File menu's items: "&1 games.txt", ...; a file name that two entries share is
// shown with its whole path, so that the two can be told apart.
std::vector<std::string> RecentFileLabels(const std::vector<std::string>& files);

// The list as the settings store keeps it, and the list written back.
std::vector<std::string> ReadRecentFiles(const SettingsStore& store);
void WriteRecentFiles(SettingsStore& store, const std::vector<std::string>& files);

// A game data file was opened: it heads the list, in the store and in the File menu.
void RememberRecentFile(Host& host, const std::string& path);
// The File menu's list and its commands, once the menu bar is made.
void AddRecentFiles(Host& host);
// Brings the File menu's list in line with the store.
void ShowRecentFiles(Host& host);
// A pick of the list's entry `index` (0 first): the file opens as File > Open opens it, or, when
// it is gone, a message box says so and the entry is taken off the list.
void OpenRecentFile(Host& host, std::size_t index);

} // namespace refhost
