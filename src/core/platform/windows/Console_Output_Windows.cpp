#include "platform/Console_Output.h"

#include <algorithm>
#include <windows.h>

namespace vo {

namespace {

HANDLE Handle_Of(Standard_Stream Stream) {
    return GetStdHandle(Stream == Standard_Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

} // namespace

bool Is_Wide_Console(Standard_Stream Stream) {
    const HANDLE Handle = Handle_Of(Stream);
    DWORD Mode = 0;
    // A character device that answers to the console's own call: not a pipe, a file or NUL.
    return Handle != INVALID_HANDLE_VALUE && Handle != nullptr && GetFileType(Handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(Handle, &Mode) != 0;
}

bool Write_Wide_Console(Standard_Stream Stream, std::u16string_view Text) {
    const HANDLE Handle = Handle_Of(Stream);
    while (!Text.empty()) {
        // The console takes a limited amount at once.
        const auto Chunk = static_cast<DWORD>(std::min<std::size_t>(Text.size(), 8192));
        DWORD Written = 0;
        if (!WriteConsoleW(Handle, reinterpret_cast<const wchar_t*>(Text.data()), Chunk, &Written, nullptr) ||
            Written == 0)
            return false;
        Text.remove_prefix(Written);
    }
    return true;
}

} // namespace vo
