#include "platform/Console_Output.h"

namespace vo {

// A Linux terminal reads the UTF-8 the program writes.
bool Is_Wide_Console(Standard_Stream) {
    return false;
}

bool Write_Wide_Console(Standard_Stream, std::u16string_view) {
    return false;
}

} // namespace vo
