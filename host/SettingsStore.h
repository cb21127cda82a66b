// The host's settings store: a text file of "name=value" lines in the host's folder.
//
// A backslash, a line feed, a carriage return and (in names) an equals sign are written as the
// escapes \\, \n, \r and \=, so that any name and value come back exactly as they were stored.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace refhost {

class SettingsStore {
public:
    // How bytes reach the disk; a test puts a full disk in its place.
    using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;

    explicit SettingsStore(std::string path, WriteFunction write = nullptr);

    // Reads the file; a missing file is an empty store. A file that cannot be read, or has a
    // line that is no setting, leaves the store empty and returns an error text (naming the line).
    std::optional<std::string> Load();
    // Writes the file through a temporary beside it, so a failed write keeps the old one and
    // leaves no temporary behind. The error names the file and the reason.
    std::optional<std::string> Save() const;

    std::optional<std::string> Get(const std::string& name) const;
    void Set(const std::string& name, const std::string& value);
    void Remove(const std::string& name);
    const std::map<std::string, std::string>& All() const { return m_values; }
    const std::string& Path() const { return m_path; }
    std::string TemporaryPath() const { return m_path + ".new"; }

    static std::string Escape(const std::string& text, bool isName);
    // Undoes Escape up to the first unescaped stop character; returns the position after it.
    static std::size_t Unescape(const std::string& text, std::size_t from, char stop, std::string& out);

private:
    std::string m_path;
    WriteFunction m_write;
    std::map<std::string, std::string> m_values;
};

} // namespace refhost
