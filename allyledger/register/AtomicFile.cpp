#include "AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace allyledger::pacts {

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileSystem::Sync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystem& SystemFileSystem()
{
    static FileSystem system;
    return system;
}

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. The new file is in place already, so a failure here
// changes nothing that the caller could act on.
void syncFolderOf(FileSystem& fileSystem, const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fileSystem.Sync(fd);
    ::close(fd);
}

// The process whose id a temporary carries, when the name is one of this file's temporaries.
pid_t writerOf(const std::string& name, const std::string& prefix)
{
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return pid_t(std::stol(digits));
}

// A save that was killed, or that met a full disk in a process that then died, leaves its
// temporary beside the file. Those of processes that are gone are removed; a living writer's,
// another host's that shares the folder, is left alone.
void removeLeftoverTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    const auto slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = writerOf(entry->d_name, prefix);
        if (writer <= 0)
            continue;
        const bool gone = writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH);
        if (gone)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const char* path, FileSystem& fileSystem)
    : m_fileSystem(fileSystem),
      m_path(path),
      // The process id keeps two hosts that share a folder from writing the same temporary.
      m_temporary(m_path + "." + std::to_string(::getpid()) + ".tmp")
{
    removeLeftoverTemporaries(m_path);
    m_fd = m_fileSystem.Open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_error = errno;
        m_temporary.clear();
        return;
    }
    struct stat old {};
    if (::stat(m_path.c_str(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Write(std::string_view bytes)
{
    while (IsGood() && !bytes.empty()) {
        const ssize_t written = m_fileSystem.Write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            Fail(errno);
        else if (written == 0)
            Fail(ENOSPC);
        else
            bytes.remove_prefix(size_t(written));
    }
}

void AtomicFileWriter::Fail(int error)
{
    if (m_error == 0)
        m_error = error ? error : EIO;
    m_failed = true;
}

bool AtomicFileWriter::Commit()
{
    if (!IsGood()) {
        Discard();
        return false;
    }
    if (m_fileSystem.Sync(m_fd) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    // A close can report a write that the system had deferred.
    const int closed = m_fileSystem.Close(m_fd);
    m_fd = -1;
    if (closed != 0)
        Fail(errno);
    else if (m_fileSystem.Rename(m_temporary.c_str(), m_path.c_str()) != 0)
        Fail(errno);
    if (m_failed) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    syncFolderOf(m_fileSystem, m_path);
    return true;
}

void AtomicFileWriter::Discard()
{
    if (m_fd >= 0) {
        m_fileSystem.Close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

namespace {

constexpr size_t kFileBufferSize = 64 * 1024;

// A save holds the lock for milliseconds; a holder that keeps it this long is stuck, and the
// save that waits for it fails rather than hang the host.
constexpr int kLockTries = 400;
constexpr long kLockPauseNanoseconds = 25'000'000;

} // namespace

FolderLock::FolderLock(const std::string& path)
{
    m_fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_held = true;
        return;
    }
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A file system without locks: the save goes on as it would without them.
            m_held = true;
            return;
        }
        const timespec pause{0, kLockPauseNanoseconds};
        ::nanosleep(&pause, nullptr);
    }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileBuffer::FileBuffer(AtomicFileWriter& file)
    : m_file(file),
      m_capacity(kFileBufferSize),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity)),
      m_at(m_buffer.get()),
      m_end(m_at + m_capacity)
{
}

void FileBuffer::Flush()
{
    m_file.Write(std::string_view(m_buffer.get(), size_t(m_at - m_buffer.get())));
    m_at = m_buffer.get();
}

void FileBuffer::MakeRoom(size_t size)
{
    Flush();
    if (size <= m_capacity)
        return;
    // Room for one very long line.
    m_capacity = size;
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    m_at = m_buffer.get();
    m_end = m_at + m_capacity;
}

} // namespace allyledger::pacts
