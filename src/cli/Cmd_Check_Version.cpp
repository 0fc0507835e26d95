#include "Commands.h"
#include "options/Version_Check.h"
#include "platform/Curl_Http_Client.h"

namespace vo {

namespace {

// check-version [--server URL]: entry 314 when the server offers a newer version, entry 315
// otherwise, failures included.
int Run_Check_Version(Cli_Context& Context) {
    Version_Service Service;
    if (Context.Is_Set("server"))
        Service.Server_Url = Context.Value("server");
    Curl_Http_Client Client;
    Context.Out << Context.State.Text(Check_Version(Client, Service) ? 314 : 315) << '\n';
    return Exit_Ok;
}

} // namespace

const Cli_Command& Check_Version_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("check-version"),
        .Usage = QStringLiteral("check-version [--server URL]"),
        .Summary =
            QStringLiteral("ask the maker's web server, or URL (scheme://host[:port]), for a newer version"),
        .Options = {QCommandLineOption(
            QStringLiteral("server"),
            QStringLiteral("ask this server (scheme://host[:port]) instead of the maker's"),
            QStringLiteral("URL"))},
        .Examples = {QStringLiteral("check-version")},
        .Run = Run_Check_Version,
    };
    return Command;
}

} // namespace vo
