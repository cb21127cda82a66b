// Finding the plug-ins of a folder, and making sure that a file is a whole shared object before
// it is handed to the dynamic loader, which would otherwise read past the end of a cut-short file
// and take the host down with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace refhost {

// The entries of a folder named like plug-ins (".so"), in name order: each a file to load, or
// the message that says what keeps it from being one. A folder that could not be read to its end adds a last entry
// with the folder's own path.
struct PluginFolder {
    struct Entry {
        std::string path;
        std::optional<std::string> problem;
    };
    std::vector<Entry> entries;
};

// The plug-ins of a folder, or why the folder cannot be listed at all (it names the folder).
// An entry that cannot be looked at is a problem of its own; the others are still listed.
struct PluginFolderListing {
    std::optional<std::string> problem;
    PluginFolder folder;
};
PluginFolderListing ListPluginFolder(const std::string& folder);

// Why the file is not a whole shared object of this machine's kind, or nothing when it is:
// its ELF header is read, and the file ranges of its program headers must lie inside the file.
std::optional<std::string> SharedObjectProblem(const std::string& path);

} // namespace refhost
