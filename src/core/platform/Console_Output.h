#pragma once

#include <string_view>

namespace vo {

// The program's standard output (1) or error (2).
enum class Standard_Stream { Output = 1, Error = 2 };

// Whether Stream is a console that takes text as wide characters, whatever its code page (a
// Windows console). A pipe or a file is not, nor is any Linux terminal, which reads UTF-8.
bool Is_Wide_Console(Standard_Stream Stream);

// Writes Text to that console whole; false when the console refused it.
bool Write_Wide_Console(Standard_Stream Stream, std::u16string_view Text);

} // namespace vo
