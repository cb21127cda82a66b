/*
 * Holds name/value settings in a sorted map and keeps them on disk as one escaped "name=value"
 * line each. Load replaces the map only after the whole file has parsed, so a bad line or a read
 * error leaves the store empty. Save builds the whole text first, writes it to the temporary path
 * through the given write function, syncs and closes it, then renames it over the file. Escape and
 * Unescape undo each other; names escape '=' and values do not, because Load splits each line at
 * its first unescaped '='.
 */
#include "SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace refhost {

// A null write function falls back to the system write call.
SettingsStore::SettingsStore(std::string path, WriteFunction write)
    : m_path(std::move(path)), m_write(write ? std::move(write) : WriteFunction(::write))
{
}

std::string SettingsStore::Escape(const std::string& text, bool isName)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=':
            out += isName ? "\\=" : "=";
            break;
        default: out += ch;
        }
    }
    return out;
}

std::size_t SettingsStore::Unescape(const std::string& text, std::size_t from, char stop, std::string& out)
{
    std::size_t i = from;
    for (; i < text.size() && text[i] != stop; ++i) {
        // A lone backslash at the end of the text is kept as itself rather than read past.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    // Returns the stop's position, or text.size() when no unescaped stop was found; Load uses that
    // to reject a line without '='.
    return i;
}

std::optional<std::string> SettingsStore::Load()
{
    m_values.clear();
    std::error_code folder;
    if (std::filesystem::is_directory(m_path, folder))
        return m_path + ": is a folder, not a settings file";
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        // Only a file that is not there is an empty store; one that is there but cannot be read
        // would be replaced by the next save.
        std::error_code error;
        // Only a path that does not exist, checked without error, counts as an empty store.
        if (!std::filesystem::exists(m_path, error) && !error)
            return std::nullopt;
        return m_path + ": cannot be read";
    }
    std::map<std::string, std::string> values;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A carriage return is always written escaped, so a bare one ends a line edited elsewhere.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::string name, value;
        const std::size_t at = Unescape(line, 0, '=', name);
        if (at == line.size())
            return m_path + ":" + std::to_string(number) + ": a setting line needs name=value";
        // '\0' as the stop reads to the line's end, so an unescaped '=' inside a value stays part
        // of it.
        Unescape(line, at + 1, '\0', value);
        // A name given on two lines keeps the later value.
        values[name] = value;
    }
    if (in.bad())
        return m_path + ": cannot be read to its end";
    m_values = std::move(values);
    return std::nullopt;
}

std::optional<std::string> SettingsStore::Save() const
{
    std::string bytes;
    for (const auto& [name, value] : m_values)
        bytes += Escape(name, true) + '=' + Escape(value, false) + '\n';
    const std::string temporary = TemporaryPath();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return m_path + ": " + std::strerror(errno);
    int error = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR
    // retries, and zero bytes written is reported as EIO.
    for (std::size_t done = 0; done < bytes.size() && !error;) {
        const ssize_t written = m_write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0)
            done += std::size_t(written);
        else if (written == 0 || errno != EINTR)
            error = written == 0 ? EIO : errno;
    }
    // The bytes are synced before the rename, so the file that takes the old one's place already
    // has them on disk.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // A close can report a write that the system had deferred.
    if (::close(fd) != 0 && !error)
        error = errno;
    // The rename replaces the old file in one step; on any earlier or rename failure the temporary
    // is unlinked and the old file stays as it was.
    if (!error && std::rename(temporary.c_str(), m_path.c_str()) == 0)
        return std::nullopt;
    if (!error)
        error = errno;
    ::unlink(temporary.c_str());
    return m_path + ": " + std::strerror(error);
}

std::optional<std::string> SettingsStore::Get(const std::string& name) const
{
    auto hit = m_values.find(name);
    if (hit == m_values.end())
        return std::nullopt;
    return hit->second;
}

void SettingsStore::Set(const std::string& name, const std::string& value) { m_values[name] = value; }

void SettingsStore::Remove(const std::string& name) { m_values.erase(name); }

} // namespace refhost
