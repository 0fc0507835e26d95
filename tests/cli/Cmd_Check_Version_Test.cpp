/*
 * Runs the check-version command against local HTTP servers and against a port where nothing
 * listens, and checks which string-table entry it prints and what it reports on standard error. It
 * then checks that a missing or malformed server argument is refused with exit code 2 and the
 * usage text.
 */
#include "Cli_Run.h"
#include "Loopback_Http_Server.h"
#include "Qt_Print.h"
#include "lang/String_Table.h"

using vo_test::Run_Cli;

namespace {

// Loads the default string table on every call and returns entry Id with a trailing newline, which
// is the exact form the command writes to standard output; Id must index the loaded list.
QString Entry(int Id) {
    QStringList Lang_Strings;
    vo::Load_Default_Strings(Lang_Strings);
    return Lang_Strings[Id] + u'\n';
}

} // namespace

TEST(Cli_Check_Version, Prints_Entry_314_For_A_Newer_Version_And_315_Otherwise) {
    vo_test::Loopback_Http_Server Newer(vo_test::Http_Response(200, "VER. 2.003"));
    vo_test::Loopback_Http_Server Same(vo_test::Http_Response(200, "VER. 2.002"));
    // Failing sends the newer version but with status 500, so its body must be ignored: it counts
    // as no answer and gives entry 315, the same as Same.
    vo_test::Loopback_Http_Server Failing(vo_test::Http_Response(500, "VER. 2.003"));
    // Gives a URL on the loopback address where no server accepts connections.
    vo_test::Closed_Port Closed;
    const struct {
        const char* Name;
        std::string Url;
        int Entry_Id;
        bool Answered;
    } Cases[] = {
        {"newer", Newer.Url(), 314, true},
        {"same", Same.Url(), 315, true},
        {"server error", Failing.Url(), 315, false},
        {"closed port", Closed.Url(), 315, false},
    };
    // Every case exits with 0, so a failed check is told only through the printed entry and the
    // standard error line.
    for (const auto& Case : Cases) {
        const vo_test::Run_Result Run = Run_Cli(
            {QStringLiteral("check-version"), QStringLiteral("--server"), QString::fromStdString(Case.Url)});
        EXPECT_EQ(Run.Exit_Code, 0) << Case.Name;
        EXPECT_EQ(Run.Out, Entry(Case.Entry_Id)) << Case.Name;
        // No answer is no update, and is said so.
        EXPECT_EQ(Run.Err_Lines.isEmpty(), Case.Answered) << Case.Name;
        // Only the start and end of the single error line are fixed, because the middle holds the
        // port each server picked.
        if (!Case.Answered) {
            ASSERT_EQ(Run.Err_Lines.size(), 1) << Case.Name;
            EXPECT_TRUE(Run.Err_Lines.first().startsWith(
                QStringLiteral("vo40913-cli: no answer from http://127.0.0.1:")));
            EXPECT_TRUE(Run.Err_Lines.first().endsWith(QStringLiteral("; this counts as no update")));
        }
    }
    // Only the Newer server's request log is checked: exactly one request per run, aimed at the
    // fixed download path with the program query.
    EXPECT_EQ(Newer.Requests().size(), 1u);
    EXPECT_EQ(Newer.Requests().at(0).Target, "/home/download/GetversionSW.asp?nomesw=VO40913");
}

TEST(Cli_Check_Version, Refuses_Unknown_Arguments) {
    // Each argument list lacks or mangles the server URL: no value, an unknown option, a bare URL
    // without --server, a non-URL, a non-http scheme, and an http URL with no host.
    for (const QStringList& Args :
         {QStringList{QStringLiteral("--server")},
          QStringList{QStringLiteral("--proxy"), QStringLiteral("x")},
          QStringList{QStringLiteral("http://127.0.0.1:1")},
          QStringList{QStringLiteral("--server"), QStringLiteral("nonsense")},
          QStringList{QStringLiteral("--server"), QStringLiteral("ftp://127.0.0.1")},
          QStringList{QStringLiteral("--server"), QStringLiteral("http://")}}) {
        const vo_test::Run_Result Run = Run_Cli(QStringList{QStringLiteral("check-version")} + Args);
        // Exit code 2 with empty standard output; the usage line must appear somewhere in the
        // error text.
        EXPECT_EQ(Run.Exit_Code, 2) << Args.join(u' ').toStdString();
        EXPECT_EQ(Run.Out, QString());
        EXPECT_TRUE(Run.Err_Lines.join(u'\n').contains(QStringLiteral("check-version [--server URL]")));
    }
}
