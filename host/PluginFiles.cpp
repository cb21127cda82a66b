/*
 * Finds plug-in candidates in a folder and vets one file before it is loaded. ListPluginFolder
 * gathers the folder's ".so" entries sorted by path, each paired with the reason it cannot be a
 * plug-in or with none. SharedObjectProblem opens a single file, checks its ELF identification and
 * byte order, then has checkClass, instantiated for the 32-bit or 64-bit layout, confirm it is a
 * shared library whose program headers and segment bytes all lie within the file. Every problem
 * comes back as a readable text rather than an error code.
 */
#include "PluginFiles.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace refhost {

namespace {

std::string reason(int error) { return std::strerror(error); }

// "x.so" passes; a name of just ".so" fails, since the name must be longer than the suffix.
bool endsWithSo(const std::string& name) { return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0; }

// What an entry that is no file is, for the message.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    return "it is not a regular file";
}

// Closed however the check ends.
struct OpenFile {
    // A negative descriptor means open failed, and the destructor then closes nothing.
    int fd;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads exactly size bytes at offset; false when the file ends before or the read fails.
bool readAt(int fd, void* into, size_t size, off_t offset)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        // pread may return fewer bytes than asked, so the loop advances and reads the rest; EINTR
        // retries, and 0 (the file ended first) or another error gives false.
        const ssize_t got = ::pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
        offset += got;
    }
    return true;
}

// The range [offset, offset + size) within a file of fileSize bytes, without overflow.
bool insideFile(uint64_t offset, uint64_t size, uint64_t fileSize)
{
    // Testing size against fileSize - offset after offset <= fileSize never computes offset +
    // size, which could wrap for huge header values; offset 100, size 50 in a 120-byte file gives
    // 50 > 20, so false.
    return offset <= fileSize && size <= fileSize - offset;
}

std::string cutShort(uint64_t needed, uint64_t fileSize)
{
    return "it is cut short: its program headers need " + std::to_string(needed) + " bytes, the file has " +
           std::to_string(fileSize);
}

// The header and program headers of one ELF class: 32-bit or 64-bit.
template <class Header, class ProgramHeader>
std::optional<std::string> checkClass(int fd, uint64_t fileSize)
{
    Header header;
    if (fileSize < sizeof header || !readAt(fd, &header, sizeof header, 0))
        return cutShort(sizeof header, fileSize);
    if (header.e_type != ET_DYN)
        return std::string("it is an ELF file but not a shared library");
    // PN_XNUM marks a header count held elsewhere, which this check does not read, so such files
    // are refused; an entry size unlike the struct would make the reads below misread each entry.
    if (header.e_phnum == 0 || header.e_phnum == PN_XNUM || header.e_phentsize != sizeof(ProgramHeader))
        return std::string("its ELF header does not describe its program headers");
    // Worked in 64 bits, so count times entry size cannot overflow.
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(ProgramHeader);
    if (!insideFile(header.e_phoff, tableSize, fileSize))
        return cutShort(uint64_t(header.e_phoff) + tableSize, fileSize);
    uint64_t needed = 0;
    for (unsigned k = 0; k < header.e_phnum; ++k) {
        ProgramHeader program;
        // A read that hits end of file leaves errno at zero, so EIO is reported then.
        if (!readAt(fd, &program, sizeof program, off_t(header.e_phoff + k * sizeof program)))
            return std::string("it could not be read: ") + reason(errno ? errno : EIO);
        // A segment with no bytes in the file takes no room there and cannot be cut short.
        if (program.p_filesz == 0)
            continue;
        if (!insideFile(program.p_offset, program.p_filesz, fileSize))
            needed = std::max<uint64_t>(needed, uint64_t(program.p_offset) + program.p_filesz);
    }
    if (needed > 0)
        return cutShort(needed, fileSize);
    return std::nullopt;
}

} // namespace

PluginFolderListing ListPluginFolder(const std::string& folder)
{
    PluginFolderListing listing;
    struct stat info {};
    // A missing folder gets its own message; any other failure carries the system's reason.
    if (::stat(folder.c_str(), &info) != 0) {
        listing.problem = errno == ENOENT ? "plug-in folder '" + folder + "' does not exist"
                                          : "plug-in folder '" + folder + "' cannot be used: " + reason(errno);
        return listing;
    }
    if (!S_ISDIR(info.st_mode)) {
        listing.problem = "plug-in folder '" + folder + "' is not a folder";
        return listing;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        listing.problem = "plug-in folder '" + folder + "' cannot be read: " + reason(errno);
        return listing;
    }
    std::vector<PluginFolder::Entry>& entries = listing.folder.entries;
    std::optional<std::string> unfinished;
    for (;;) {
        // readdir returns null both at the end and on error, so errno is cleared before each call
        // to tell them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                unfinished = "the folder could not be read to its end: " + reason(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (!endsWithSo(name))
            continue;
        const std::string path = folder + "/" + name;
        struct stat file {};
        // stat follows symbolic links, so a link to a regular file is accepted and a dangling link
        // is reported.
        if (::stat(path.c_str(), &file) != 0)
            entries.push_back({path, "not a plug-in: it cannot be looked at: " + reason(errno)});
        else if (!S_ISREG(file.st_mode))
            entries.push_back({path, "not a plug-in: " + kindOf(file.st_mode)});
        else
            entries.push_back({path, std::nullopt});
    }
    ::closedir(dir);
    // Sorting makes the order independent of readdir's; the read-error entry, with the folder as
    // its path, is added after sorting so it stays last.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    if (unfinished)
        entries.push_back({folder, unfinished});
    return listing;
}

std::optional<std::string> SharedObjectProblem(const std::string& path)
{
    // Not blocking: a file that turned into a pipe since it was listed must not hang the host.
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return "it cannot be read: " + reason(errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return "it cannot be read: " + reason(errno);
    // fstat on the open descriptor checks the very file that is then read.
    if (!S_ISREG(info.st_mode))
        return kindOf(info.st_mode);
    const uint64_t size = uint64_t(info.st_size);
    unsigned char ident[EI_NIDENT] = {};
    if (size < EI_NIDENT || !readAt(file.fd, ident, EI_NIDENT, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::string("it is not a shared library: it has no ELF header");
    // A file of the other byte order would have its header fields read swapped, so it is refused
    // before checkClass reads them.
    const unsigned char nativeOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeOrder)
        return std::string("it is built for a machine of another byte order");
    if (ident[EI_CLASS] == ELFCLASS64)
        return checkClass<Elf64_Ehdr, Elf64_Phdr>(file.fd, size);
    if (ident[EI_CLASS] == ELFCLASS32)
        return checkClass<Elf32_Ehdr, Elf32_Phdr>(file.fd, size);
    return std::string("its ELF header names no known class");
}

} // namespace refhost
