#include "Cli_Main.h"
#include "Commands.h"
#include "options/Version_Check.h"
#include "platform/Curl_Http_Client.h"

#include <QUrl>

namespace vo {

namespace {

// check-version [--server URL]: entry 314 when the server offers a newer version, entry 315
// otherwise, failures included; a failed request is also said on standard error, so that "no
// update" is never taken for an answer that did not come.
int Run_Check_Version(Cli_Context& Context) {
    Version_Service Service;
    if (Context.Is_Set("server")) {
        Service.Server_Url = Context.Value("server");
        const QUrl Url(Service.Server_Url, QUrl::StrictMode);
        if (!Url.isValid() || (Url.scheme() != u"http" && Url.scheme() != u"https") || Url.host().isEmpty()) {
            Context.Problem() << "--server takes http://host[:port] or https://host[:port], not \""
                              << Service.Server_Url << "\"\n";
            return Usage_Error(Context);
        }
    }
    Curl_Http_Client Client;
    const Http_Reply Reply = Client.Get(Version_Request(Service), {});
    if (!Reply.Ok())
        Context.Problem() << "no answer from " << Service.Server_Url << ": "
                          << QString::fromStdString(Reply.Error) << "; this counts as no update\n";
    const bool Newer = Reply.Ok() && Reply_Reports_Newer_Version(QString::fromStdString(Reply.Body));
    Context.Out << Context.State.Text(Newer ? 314 : 315) << '\n';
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
