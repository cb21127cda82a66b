// The files a script brings for the host folder. Lines "home-files FOLDER" at the top of a
// script, before its first other command, name folders (taken from the script's folder) whose
// files refhost puts into its host folder before the plug-ins start, because the plug-ins read
// their files (the pact file) and settings as they start. A file the host folder has already is
// kept as it is: the user's own pact file and settings come first.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace refhost {

class Session;

struct PlacedHomeFiles {
    std::set<int> lines;                 // the script's lines whose files were placed
    std::optional<std::string> problem;  // "LINE: what went wrong", when refhost cannot start
};

// Reads the lines at the top of `script` and copies the files they name into `home`, making it
// when it is missing.
PlacedHomeFiles PlaceHomeFiles(const std::string& script, const std::string& home);

// The command itself does nothing more on the lines whose files were placed (`placed`, which the
// caller empties once the script has run); anywhere else it is an error that says where it
// belongs.
void AddHomeFilesCommand(Session& session, std::shared_ptr<const std::set<int>> placed);

} // namespace refhost
