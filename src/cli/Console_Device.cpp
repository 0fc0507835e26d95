/*
 * Gives the program's standard output and error as QIODevices. On a wide-character console, a
 * Console_Device decodes the UTF-8 that a QTextStream writes and passes it on as UTF-16. Elsewhere
 * the stream is a QFile over stdout or stderr.
 */
#include "Console_Device.h"

#include <QFile>
#include <cstdio>

namespace vo {

Console_Device::Console_Device(Wide_Writer Writer_Of_Text) : Write_Wide(std::move(Writer_Of_Text)) {}

qint64 Console_Device::readData(char*, qint64) {
    return -1;
}

qint64 Console_Device::writeData(const char* Data, qint64 Size) {
    const QString Decoded = Decoder.decode(QByteArrayView(Data, Size));
    const std::u16string_view Wide(reinterpret_cast<const char16_t*>(Decoded.utf16()),
                                   static_cast<std::size_t>(Decoded.size()));
    // The decoder keeps state between writes, so a write holding only the first byte of a two-byte
    // character decodes to nothing. That write still counts as fully taken; the character goes out
    // whole with the next write.
    return Wide.empty() || Write_Wide(Wide) ? Size : -1;
}

std::unique_ptr<QIODevice> Open_Standard_Stream(Standard_Stream Stream) {
    if (Is_Wide_Console(Stream)) {
        auto Console = std::make_unique<Console_Device>(
            [Stream](std::u16string_view Text) { return Write_Wide_Console(Stream, Text); });
        Console->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return Console;
    }
    auto File = std::make_unique<QFile>();
    (void)File->open(Stream == Standard_Stream::Output ? stdout : stderr, QIODevice::WriteOnly);
    return File;
}

} // namespace vo
