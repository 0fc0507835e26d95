/*
 * Checks an HTTP client built on libcurl against a loopback server that answers every connection
 * with one canned response and records each request it hears. Each test builds its request with
 * Request_To and calls Get with a stop token, which is empty where no stop is wanted. It then
 * checks the reply's Ok, Status, Body and Error together with what the server recorded. The cases
 * run from bodies up to the 1000-byte cap, through failing statuses, oversized bodies, garbage,
 * time-outs and refused options, to a stop request and a library that cannot be loaded.
 */
#include "Loopback_Http_Server.h"
#include "platform/Curl_Http_Client.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using vo_test::Http_Response;

namespace {

// The one request shape all tests send: a fixed path and query, exactly two headers and a body cap
// of 1000 bytes. Only the time-out varies: it is shortened for the silent server and lengthened
// where a stop must end the wait.
vo::Http_Request Request_To(const std::string& Server_Url, std::chrono::milliseconds Timeout = 5s) {
    vo::Http_Request Request;
    Request.Url = Server_Url + "/path/page.asp?key=VALUE";
    Request.Headers = {{"Accept", "text/plain"}, {"User-Agent", "Test Agent/1.0"}};
    Request.Timeout = Timeout;
    Request.Max_Body_Bytes = 1000;
    return Request;
}

// Takes its vector by value and sorts the copy, so header names compare as sets, whatever order
// the client wrote them in.
std::vector<std::string> Sorted(std::vector<std::string> Texts) {
    std::sort(Texts.begin(), Texts.end());
    return Texts;
}

} // namespace

TEST(Curl_Http_Client, Sends_An_Http_1_0_Get_With_Host_And_The_Given_Headers_Only_And_No_Cookie) {
    // The first reply sets a cookie; the second request must not send it back.
    vo_test::Loopback_Http_Server Server(Http_Response(200, "hello", "Set-Cookie: session=42; Path=/\r\n"));
    vo::Curl_Http_Client Client;
    // Two rounds on one client, so that a cookie kept from the first reply would show up as a
    // Cookie header in the second request.
    for (int Round = 0; Round < 2; ++Round) {
        const vo::Http_Reply Reply = Client.Get(Request_To(Server.Url()), {});
        EXPECT_TRUE(Reply.Ok()) << Reply.Error;
        EXPECT_EQ(Reply.Status, 200);
        EXPECT_EQ(Reply.Body, "hello");
    }

    const std::vector<vo_test::Received_Request> Requests = Server.Requests();
    ASSERT_EQ(Requests.size(), 2u);
    for (const vo_test::Received_Request& Request : Requests) {
        EXPECT_EQ(Request.Method, "GET");
        EXPECT_EQ(Request.Target, "/path/page.asp?key=VALUE");
        EXPECT_EQ(Request.Version, "HTTP/1.0");
        // Comparing the whole sorted name list, not single headers, is what catches an extra
        // header such as Cookie.
        EXPECT_EQ(Sorted(Request.Header_Names()), Sorted({"Host", "Accept", "User-Agent"}));
        EXPECT_EQ(Request.Header("Host"), Server.Url().substr(std::string("http://").size()));
        EXPECT_EQ(Request.Header("Accept"), "text/plain");
        EXPECT_EQ(Request.Header("User-Agent"), "Test Agent/1.0");
    }
}

TEST(Curl_Http_Client, Takes_Any_Body_Up_To_The_Cap) {
    const struct {
        const char* Name;
        std::string Response;
        std::string Body;
    } Cases[] = {
        {"empty body", Http_Response(200, ""), ""},
        {"body of exactly the cap", Http_Response(200, std::string(1000, 'x')), std::string(1000, 'x')},
        {"body of the cap ended by closing", Http_Response(200, std::string(1000, 'y'), {}, false),
         std::string(1000, 'y')},
        {"other 2xx status", Http_Response(203, "text"), "text"},
    };
    vo::Curl_Http_Client Client;
    // A fresh server per case, since each holds one canned response; the client is shared, so
    // state left by one case would show in the next.
    for (const auto& Case : Cases) {
        vo_test::Loopback_Http_Server Server(Case.Response);
        const vo::Http_Reply Reply = Client.Get(Request_To(Server.Url()), {});
        EXPECT_TRUE(Reply.Ok()) << Case.Name << ": " << Reply.Error;
        EXPECT_EQ(Reply.Body, Case.Body) << Case.Name;
    }
}

TEST(Curl_Http_Client, Fails_On_Error_Status_Redirect_Oversized_Body_And_Garbage) {
    const struct {
        const char* Name;
        std::string Response;
        std::string Error;
    } Cases[] = {
        {"server error", Http_Response(500, "<html><body>Internal error</body></html>"), "HTTP status 500"},
        {"not found", Http_Response(404, "<html><body>Not found</body></html>"), "HTTP status 404"},
        {"redirect", Http_Response(302, "", "Location: /elsewhere\r\n"), "HTTP status 302"},
        {"body over the cap, announced", Http_Response(200, std::string(1001, 'x')),
         "longer than 1000 bytes"},
        {"body over the cap, ended by closing", Http_Response(200, std::string(200000, 'x'), {}, false),
         "longer than 1000 bytes"},
        {"no HTTP at all", "VER. 2.003\r\n\r\n", ""},
    };
    vo::Curl_Http_Client Client;
    for (const auto& Case : Cases) {
        vo_test::Loopback_Http_Server Server(Case.Response);
        const vo::Http_Reply Reply = Client.Get(Request_To(Server.Url()), {});
        EXPECT_FALSE(Reply.Ok()) << Case.Name;
        // A substring check. The garbage case expects the empty string, which every Error
        // contains, so for it only the failure and the empty body are checked.
        EXPECT_NE(Reply.Error.find(Case.Error), std::string::npos) << Case.Name << ": " << Reply.Error;
        // The body stays empty on every failure, even where the server sent one, as the 500 and
        // 404 pages do.
        EXPECT_EQ(Reply.Body, "") << Case.Name;
        // Not even a redirect leads to a second request.
        EXPECT_EQ(Server.Requests().size(), 1u) << Case.Name;
    }
}

TEST(Curl_Http_Client, Gives_Up_On_A_Silent_Server_After_The_Time_Out_And_On_A_Closed_Port) {
    vo::Curl_Http_Client Client;
    {
        vo_test::Loopback_Http_Server Server(vo_test::Loopback_Http_Server::Silent_Tag{});
        // 200 ms keeps the test short. The silent server records the request but never answers,
        // and its single recorded request shows that no second attempt followed the time-out.
        const vo::Http_Reply Reply = Client.Get(Request_To(Server.Url(), 200ms), {});
        EXPECT_FALSE(Reply.Ok());
        EXPECT_NE(Reply.Error.find("timed out"), std::string::npos) << Reply.Error;
        EXPECT_EQ(Server.Requests().size(), 1u);
    }
    vo_test::Closed_Port Port;
    const vo::Http_Reply Reply = Client.Get(Request_To(Port.Url()), {});
    EXPECT_FALSE(Reply.Ok());
    EXPECT_EQ(Reply.Status, 0);
    EXPECT_NE(Reply.Error, "");
}

// An option libcurl refuses (here a URL beyond its 8 MB bound) is no request half set up and sent
// all the same: it fails, naming the refusal, and the server hears nothing.
TEST(Curl_Http_Client, An_Option_Libcurl_Refuses_Fails_The_Request_Before_Sending) {
    vo_test::Loopback_Http_Server Server(Http_Response(200, "hello", ""));
    vo::Http_Request Request = Request_To(Server.Url());
    // 9,000,000 bytes is over the bound whether 8 MB is read as 8,000,000 or as 8,388,608 bytes.
    Request.Url += "/" + std::string(9'000'000, 'x');
    const vo::Http_Reply Reply = vo::Curl_Http_Client().Get(Request, {});
    EXPECT_FALSE(Reply.Ok());
    // rfind from position 0 can only match at the start, so this checks that Error begins with the
    // prefix.
    EXPECT_EQ(Reply.Error.rfind("libcurl refused option ", 0), 0u) << Reply.Error;
    EXPECT_TRUE(Server.Requests().empty());
}

TEST(Curl_Http_Client, A_Stop_Request_Ends_A_Waiting_Request_Before_Its_Time_Out) {
    vo_test::Loopback_Http_Server Server(vo_test::Loopback_Http_Server::Silent_Tag{});
    vo::Curl_Http_Client Client;
    std::stop_source Stop;
    // Ends at the test's end too, should the request never reach the server.
    std::jthread Stopper([&](const std::stop_token& Own) {
        // Polling every 5 ms until the server has the request makes the stop land while Get waits
        // for an answer, not before it connects. The jthread's own token, which is requested when
        // Stopper is destroyed, ends the loop if the request never arrives.
        while (Server.Requests().empty() && !Own.stop_requested())
            std::this_thread::sleep_for(5ms);
        Stop.request_stop();
    });
    // 600 s leaves the stop as the only thing that can end Get within the test's time.
    const vo::Http_Reply Reply = Client.Get(Request_To(Server.Url(), 600s), Stop.get_token());
    EXPECT_FALSE(Reply.Ok());
    EXPECT_EQ(Reply.Error, "request stopped");
}

TEST(Curl_Http_Client, Without_Its_Library_Every_Request_Fails_Naming_It_And_Sends_Nothing) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build links libcurl in";
#endif
    vo_test::Loopback_Http_Server Server(Http_Response(200, "hello"));
    // A library name that cannot be loaded. Two rounds show that the second call fails with the
    // same status, body and message as the first.
    vo::Curl_Http_Client Client("libcurl-missing.so.0");
    for (int Round = 0; Round < 2; ++Round) {
        const vo::Http_Reply Reply = Client.Get(Request_To(Server.Url()), {});
        EXPECT_FALSE(Reply.Ok());
        EXPECT_EQ(Reply.Status, 0);
        EXPECT_EQ(Reply.Body, "");
        EXPECT_NE(Reply.Error.find("HTTP needs libcurl-missing.so.0, which could not be loaded"),
                  std::string::npos)
            << Reply.Error;
    }
    EXPECT_TRUE(Server.Requests().empty());
}
