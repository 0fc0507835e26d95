/*
 * Linux versions of the file helpers: reading a regular file up to a size limit, noting and
 * restoring a file's owner, syncing a folder, and following a chain of links to its end. Fd closes
 * each descriptor on every return path.
 */
#include "platform/File_System.h"
#include "platform/Read_Growing.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vo {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int Value;
    ~Fd() {
        if (Value >= 0)
            close(Value);
    }
};

// Linux gives up on a chain of links after 40 steps.
constexpr int Max_Links = 40;

std::error_code System_Error() {
    return {errno, std::generic_category()};
}

std::string Folder_Of(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos)
        return ".";
    // "name" gives ".", "/name" gives "/", and "/a/b" gives "/a".
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

} // namespace

Read_Outcome Read_Regular_File(const std::string& Path, std::size_t Max_Size, std::string& Bytes) {
    Bytes.clear();
    // A pipe or a device is refused before it is opened: opening one may wait or have effects.
    struct stat Info {};
    if (stat(Path.c_str(), &Info) != 0)
        return {errno == ENOENT ? Read_Failure::Missing : Read_Failure::System, System_Error()};
    if (!S_ISREG(Info.st_mode))
        return {Read_Failure::Not_Regular, {}};
    // O_NONBLOCK keeps an open of a FIFO from waiting, and O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    const Fd File{open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (File.Value < 0) {
        if (errno == ENOENT)
            return {Read_Failure::Missing, System_Error()};
        // ENXIO from the open counts as not a regular file rather than as a system failure.
        return {errno == ENXIO ? Read_Failure::Not_Regular : Read_Failure::System, System_Error()};
    }
    if (fstat(File.Value, &Info) != 0)
        return {Read_Failure::System, System_Error()};
    // Checked again on the open descriptor, since the path may have been replaced between stat and
    // open.
    if (!S_ISREG(Info.st_mode))
        return {Read_Failure::Not_Regular, {}};
    // The size from fstat and Max_Size go to Read_Growing with a reader that retries reads broken
    // by a signal and reports any other error through Error.
    return Read_Growing(static_cast<std::size_t>(Info.st_size), Max_Size, Bytes,
                        [&File](char* Buffer, std::size_t Length, std::error_code& Error) -> std::size_t {
                            for (;;) {
                                const ssize_t Got = read(File.Value, Buffer, Length);
                                if (Got >= 0)
                                    return static_cast<std::size_t>(Got);
                                if (errno != EINTR) {
                                    Error = System_Error();
                                    return 0;
                                }
                            }
                        });
}

File_Owner Owner_Of(const std::string& Path) {
    struct stat Info {};
    if (stat(Path.c_str(), &Info) != 0)
        return {};
    return {true, Info.st_uid, Info.st_gid};
}

void Restore_Owner(const std::string& Path, const File_Owner& Owner) {
    if (!Owner.Known)
        return;
    struct stat Info {};
    if (stat(Path.c_str(), &Info) != 0 || (Info.st_uid == Owner.User && Info.st_gid == Owner.Group))
        return;
    // When the user cannot be changed, the group alone is tried: -1 leaves the user as it is.
    if (chown(Path.c_str(), Owner.User, Owner.Group) != 0)
        (void)chown(Path.c_str(), static_cast<uid_t>(-1), Owner.Group);
}

bool Sync_Folder(const std::string& Folder) {
    const Fd Dir{open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Syncing the folder itself makes a change of its entries, such as a rename, reach the disk.
    return Dir.Value >= 0 && fsync(Dir.Value) == 0;
}

std::string Final_Link_Target(const std::string& Path) {
    std::string Current = Path;
    for (int Step = 0; Step < Max_Links; ++Step) {
        char Target[PATH_MAX];
        const ssize_t Length = readlink(Current.c_str(), Target, sizeof Target);
        // A path that is not a link, or a target longer than the buffer, ends the walk at the
        // current path.
        if (Length < 0 || static_cast<std::size_t>(Length) >= sizeof Target)
            return Current;
        const std::string Next(Target, static_cast<std::size_t>(Length));
        // A relative target is taken from the link's folder: "/a/b" pointing to "c" gives "/a/c".
        // After 40 steps, the path reached is returned as it stands.
        Current = !Next.empty() && Next.front() == '/' ? Next : Folder_Of(Current).append("/").append(Next);
    }
    return Current;
}

} // namespace vo
