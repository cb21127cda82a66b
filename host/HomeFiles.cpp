/*
 * Before the plug-ins start, copies the files of folders named at the top of a script into the
 * host folder. PlaceHomeFiles reads the leading home-files lines, copies what is missing, and
 * records the line numbers it handled. When the script later runs, the registered command accepts
 * only those recorded lines and is an error anywhere else. Copying never replaces a path that
 * already exists in the host folder, and the first failure stops the scan with a message carrying
 * the line number.
 */
#include "HomeFiles.h"

#include <filesystem>
#include <fstream>

#include "Session.h"
#include "Words.h"

namespace fs = std::filesystem;

namespace refhost {

namespace {

// The same word both marks the leading lines and names the registered command, so the two always
// agree.
constexpr const char* kCommand = "home-files";

// Copies each file below `folder` that `home` lacks; the first problem, if any.
std::optional<std::string> copyMissing(const fs::path& folder, const fs::path& home)
{
    // The error_code overloads turn failures into messages instead of exceptions.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return "there is no folder '" + folder.filename().string() + "' beside the script";
    fs::recursive_directory_iterator entries(folder, error);
    // The loop ends when iteration reports an error; the check after it turns that error into a
    // message.
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        // Only regular files are copied; folders appear again through the files inside them.
        if (!entries->is_regular_file(error))
            continue;
        // The relative path keeps subfolders, so FOLDER/a/b.txt lands at HOME/a/b.txt.
        const fs::path target = home / fs::relative(entries->path(), folder, error);
        // symlink_status makes even a link whose target is missing count as present, so it is left
        // untouched.
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        fs::create_directories(target.parent_path(), error);
        if (!error)
            fs::copy_file(entries->path(), target, error);
        if (error)
            return "cannot copy " + entries->path().string() + " to " + target.string() + ": " + error.message();
    }
    if (error)
        return "cannot read the folder '" + folder.string() + "': " + error.message();
    return std::nullopt;
}

} // namespace

// Only the leading block counts: the first line that is not home-files, or that fails to split,
// ends the scan without a problem.
PlacedHomeFiles PlaceHomeFiles(const std::string& script, const std::string& home)
{
    PlacedHomeFiles placed;
    // A script that is no file (a pipe) can be read once only, and that is the session's.
    std::error_code error;
    // With no regular file to read, no line is recorded, so every home-files command in such a
    // script is reported as misplaced.
    if (!fs::is_regular_file(script, error))
        return placed;
    std::ifstream in(script);
    const fs::path scriptFolder = fs::path(script).parent_path();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A byte order mark can stand only at the start of the first line.
        if (number == 1)
            DropByteOrderMark(line);
        const auto first = line.find_first_not_of(" \t\r\n");
        // Blank lines and # comments are skipped and do not end the leading block.
        if (first == std::string::npos || line[first] == '#')
            continue;
        // Trims both ends before splitting, so trailing blanks or a carriage return do not become
        // part of a word.
        const Words split = SplitWords(line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1));
        if (!split.problem.empty() || split.words.front() != kCommand)
            break;
        const std::string at = std::to_string(number) + ": ";
        if (split.words.size() != 2) {
            placed.problem = at + "usage: home-files FOLDER";
            break;
        }
        if (auto problem = copyMissing(scriptFolder / split.words[1], home)) {
            placed.problem = at + "home-files: " + *problem;
            break;
        }
        // Records the line so the command passes when the script reaches it.
        placed.lines.insert(number);
    }
    return placed;
}

// The command's line number decides: a recorded line passes, and any other line, or a null set,
// gets the error.
void AddHomeFilesCommand(Session& session, std::shared_ptr<const std::set<int>> placed)
{
    session.Add(kCommand,
                {"home-files FOLDER",
                 "at the top of a script: puts the files of FOLDER that the host folder lacks there before the "
                 "plug-ins start",
                 [placed](const CommandLine& command) -> std::optional<std::string> {
                     if (placed && placed->count(command.number))
                         return std::nullopt;
                     return "home-files belongs at the top of a script, before its other commands: the plug-ins read "
                            "their files as they start";
                 }});
}

} // namespace refhost
