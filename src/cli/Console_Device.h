#pragma once

#include "platform/Console_Output.h"

#include <QIODevice>
#include <QStringDecoder>
#include <functional>
#include <memory>
#include <string_view>

namespace vo {

// What a QTextStream writes as UTF-8, handed on as UTF-16 text to a console that takes wide
// characters. A character whose bytes come in two writes is handed on whole with the second.
class Console_Device : public QIODevice {
public:
    using Wide_Writer = std::function<bool(std::u16string_view)>;
    explicit Console_Device(Wide_Writer Writer_Of_Text);

protected:
    qint64 readData(char* Data, qint64 Size) override;
    qint64 writeData(const char* Data, qint64 Size) override;

private:
    Wide_Writer Write_Wide;
    QStringDecoder Decoder{QStringDecoder::Utf8};
};

// The program's standard output or error for a QTextStream: UTF-8 to a pipe, a file or a Linux
// terminal; on a Windows console the same text through its wide-character call, so that "ü" and
// "→" read right whatever the console's code page.
std::unique_ptr<QIODevice> Open_Standard_Stream(Standard_Stream Stream);

} // namespace vo
