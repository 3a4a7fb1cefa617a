/*
 * Drives HttpSocket through a local test web server and checks what it sends and which events it
 * raises, in which order. EventRecord attaches to all five of a socket's handlers and writes each
 * event as one line, "kind details", so that a test can wait on a kind and compare whole
 * sequences. The fixtures keep a backend guard, an event loop and a socket together, and the loop
 * must be turned (RunUntil, RunOnce or Run) for any transfer to move and raise its events. The
 * cases cover the form's encoding, event order, libcurl error codes, size and time limits,
 * certificate checks, stopping a transfer part-way, and how long the loop's turns take while a
 * post is open.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "platform/Backends.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/EventLoop.h"
#include "platform/net/HttpSocket.h"
#include "platform/video/Window.h"

using namespace platform;

namespace {

// The longest a wait in these tests lasts; the limits test doubles it so that the generous limits
// outlast every wait.
constexpr int kLimitMs = test_process::kStartLimitMs;
// The path the server must report for the posted request.
const std::string kPath = "/contactus/emailsupport.php";

// Everything a socket raised, one line per event, in order.
struct EventRecord {
    // Each entry starts with its kind ("connected", "sent", "received", "page" or "error"); Has
    // and Ended match on that prefix.
    std::vector<std::string> lines;
    // The data of every receive progress event, appended in order; it is compared with the body
    // and must stay within maxAnswerBytes.
    std::string received;
    int status = 0;
    HttpHeaders headers;
    std::string content;
    std::string pageUrl;
    // Called after each event is written down.
    std::function<void(const std::string& kind)> after;
    // The Send Progress handler ends the transfer once all is sent.
    bool cancelOnSendProgress = false;

    // Overwrites all five handlers, so a test that wants its own handler assigns it after this
    // call. Every handler stores its data before calling Note, so the after hook and any loop
    // predicate already see it.
    void Attach(HttpSocket& socket) {
        socket.OnConnected = [this](const std::string& address) { Note("connected " + address); };
        socket.OnSendProgress = [this](int64_t sent, int64_t left) {
            // Left at zero means the whole body is out; the answer is worked out before Note, so
            // the after hook sees the event but does not change what is returned.
            const bool cancel = cancelOnSendProgress && left == 0;
            Note("sent " + std::to_string(sent) + " " + std::to_string(left));
            return cancel;
        };
        socket.OnReceiveProgress = [this](int64_t got, int64_t total, const std::string& data) {
            received += data;
            Note("received " + std::to_string(got) + " " + std::to_string(total));
        };
        // The page's parts are kept so the tests can compare the url, status, headers and body
        // with what the server sent.
        socket.OnPageReceived = [this](const std::string& url, int code, const HttpHeaders& h,
                                       const std::string& body) {
            pageUrl = url;
            status = code;
            headers = h;
            content = body;
            Note("page " + std::to_string(code));
        };
        socket.OnError = [this](int code) { Note("error " + std::to_string(code)); };
    }

    // The kind handed to the hook is the text before the first space: "sent 5008 0" gives "sent";
    // a line with no space is passed whole.
    void Note(const std::string& line) {
        lines.push_back(line);
        if (after) {
            after(line.substr(0, line.find(' ')));
        }
    }
    // rfind with a start of 0 only matches at the front, so this is a prefix test.
    bool Has(const std::string& kind) const {
        for (const std::string& line : lines) {
            if (line.rfind(kind, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // A transfer ends with either a page or an error; RunUntil waits on this.
    bool Ended() const { return Has("page") || Has("error"); }
    // Builds the failure messages: every line followed by "; ".
    std::string Joined() const {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "; ";
        }
        return all;
    }
};

// The members are built in declaration order, so the backends are in place before the loop and the
// socket are made.
class HttpSocketTest : public ::testing::Test {
protected:
    // Starts a server; the test goes on only when it listens.
    std::unique_ptr<LoopbackHttpServer> Serve(const LoopbackHttpServer::Answer& answer = {}) {
        // EXPECT rather than ASSERT so the helper can still return; callers ASSERT Ready
        // themselves before going on.
        auto server = std::make_unique<LoopbackHttpServer>(answer);
        EXPECT_TRUE(server->Ready())
            << "the test's web server did not start (python3 at \""
            << LoopbackHttpServer::PythonPath() << "\"; tools/bootstrap installs it)";
        return server;
    }

    // Posts the form, waits for the answer and gives the request as the
    // server read it; nothing when the post did not arrive.
    std::optional<LoopbackHttpServer::Request> PostAndRead(LoopbackHttpServer& server,
                                                           const Dictionary& form) {
        // The form is set, the record attached and only then the post started, so the first event
        // is already written down.
        socket.SetFormData(form);
        record.Attach(socket);
        socket.Post(server.Url());
        // A page with any status other than 200 counts as a failure here, just as running out of
        // time does; status is only set by a page event.
        if (!loopback_http::RunUntil(loop, [&] { return record.Ended(); }) ||
            record.status != 200) {
            ADD_FAILURE() << "the post was not answered: " << record.Joined();
            return std::nullopt;
        }
        // The server's own reading of the request; it can still be empty if no request arrives.
        return server.WaitForRequest();
    }

    BackendGuard backends;
    EventLoop loop;
    HttpSocket socket;
    EventRecord record;
};

}  // namespace

// Spaces become %20 rather than '+', every reserved byte is escaped, the two UTF-8 bytes are
// escaped one by one, and the fields keep the order they were set in.
TEST_F(HttpSocketTest, FormArrivesUrlEncodedWithItsFieldsInOrder) {
    auto server = Serve();
    ASSERT_TRUE(server->Ready());
    // A form set earlier must be replaced rather than merged: "old" may not appear in the body.
    DictionaryPtr earlier = Dictionary::Create();
    earlier->SetValue("old", "form");
    socket.SetFormData(*earlier);
    DictionaryPtr form = Dictionary::Create();
    form->SetValue("email", " <>");
    form->SetValue("subject", "Sortomatica Error Report [id:1]");
    form->SetValue("message", "crash :: User added the following :: \r\n\xC3\xA4 & b=c+d%");
    // A key is escaped like a value, and a number is sent as its text.
    form->SetValue("a b", 42);
    const auto request = PostAndRead(*server, *form);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, kPath);
    EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->body,
              "email=%20%3C%3E"
              "&subject=Sortomatica%20Error%20Report%20%5Bid%3A1%5D"
              "&message=crash%20%3A%3A%20User%20added%20the%20following%20%3A%3A%20%0D%0A"
              "%C3%A4%20%26%20b%3Dc%2Bd%25"
              "&a%20b=42");
}

// A crash report with a long log runs far past what libcurl escapes in one
// go: every byte still arrives, a two-byte character across a piece's edge
// included.
TEST_F(HttpSocketTest, LongFieldArrivesWhole) {
    // The server decodes the body, so the whole long field is compared after the round trip.
    auto server = Serve();
    ASSERT_TRUE(server->Ready());
    std::string report;
    // Every line holds a two-byte character and escaped bytes; the loop stops past 196608 bytes,
    // three times 65536.
    while (report.size() < 3 * 65536) {
        report += "line " + std::to_string(report.size()) + " \xC3\xA4&=%+\r";
    }
    // Put at offset 65535, the character's first byte is the last of the first 65536 bytes and its
    // second byte is the first of the next.
    report.insert(65535, "\xC3\xB6");
    DictionaryPtr form = Dictionary::Create();
    form->SetValue("message", report);
    form->SetValue("email", "a <b>");
    const auto request = PostAndRead(*server, *form);
    ASSERT_TRUE(request.has_value());
    // Splits the body at '&' and '=' and decodes each name and value, in order.
    const auto fields = loopback_http::DecodeForm(request->body);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].first, "message");
    // Compared with EXPECT_TRUE so that a mismatch prints only the sizes and not two strings of
    // some 196 KB.
    EXPECT_TRUE(fields[0].second == report)
        << "the report arrived changed, " << fields[0].second.size() << " bytes of "
        << report.size();
    EXPECT_EQ(fields[1], std::make_pair(std::string("email"), std::string("a <b>")));
}

// The body must come through both the receive progress events and the page event, with the
// server's extra header among the page's headers.
TEST_F(HttpSocketTest, TransferRaisesConnectedProgressAndThePageInOrder) {
    LoopbackHttpServer::Answer answer;
    answer.body = "Thanks, the report is here.";
    answer.headers = {"X-Report: 17"};
    auto server = Serve(answer);
    ASSERT_TRUE(server->Ready());
    DictionaryPtr form = Dictionary::Create();
    form->SetValue("message", std::string(5000, 'x'));
    socket.SetFormData(*form);
    record.Attach(socket);
    socket.Post(server->Url());
    // The socket counts as connected as soon as Post returns, before the loop has run.
    EXPECT_TRUE(socket.IsConnected());
    ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Ended(); }));

    const std::vector<std::string>& lines = record.lines;
    ASSERT_GE(lines.size(), 4u) << record.Joined();
    EXPECT_EQ(lines.front(), "connected 127.0.0.1");
    EXPECT_EQ(socket.RemoteAddress(), "127.0.0.1");
    EXPECT_EQ(lines.back(), "page 200");
    // Upload progress, then download progress, each ending complete.
    const std::string lastSent = "sent " + std::to_string(8 + 5000) + " 0";
    const std::string bodySize = std::to_string(answer.body.size());
    const std::string lastReceived = "received " + bodySize + " " + bodySize;
    // The walk starts at 1, past the connected line, and skips every send line in a row.
    size_t i = 1;
    while (i < lines.size() && lines[i].rfind("sent ", 0) == 0) {
        ++i;
    }
    // At least one send line must follow the connection.
    ASSERT_GT(i, 1u) << record.Joined();
    EXPECT_EQ(lines[i - 1], lastSent) << record.Joined();
    const size_t firstReceived = i;
    while (i < lines.size() && lines[i].rfind("received ", 0) == 0) {
        ++i;
    }
    // At least one receive line must follow the last send line.
    ASSERT_GT(i, firstReceived) << record.Joined();
    EXPECT_EQ(lines[i - 1], lastReceived) << record.Joined();
    // After the receive lines only the final page line may be left.
    EXPECT_EQ(i, lines.size() - 1) << record.Joined();

    EXPECT_EQ(record.received, answer.body);
    EXPECT_EQ(record.content, answer.body);
    EXPECT_EQ(record.pageUrl, server->Url());
    EXPECT_NE(std::find(record.headers.begin(), record.headers.end(),
                        std::make_pair(std::string("X-Report"), std::string("17"))),
              record.headers.end());
    // The socket is no longer connected once the page has arrived.
    EXPECT_FALSE(socket.IsConnected());
}

// A status of 500 or 404 is still a page, not an error; one socket and one record serve every
// status, the lines cleared each round.
TEST_F(HttpSocketTest, EveryStatusArrivesAsAPageWithTheStatus) {
    record.Attach(socket);
    for (const int status : {200, 500, 404}) {
        SCOPED_TRACE(status);
        LoopbackHttpServer::Answer answer;
        answer.status = status;
        auto server = Serve(answer);
        ASSERT_TRUE(server->Ready());
        record.lines.clear();
        socket.Post(server->Url());
        ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Ended(); }));
        EXPECT_EQ(record.lines.back(), "page " + std::to_string(status)) << record.Joined();
        EXPECT_FALSE(record.Has("error")) << record.Joined();
    }
}

// libcurl's own result codes reach OnError unchanged.
TEST_F(HttpSocketTest, FailuresArriveAsLibcurlErrorCodes) {
    // Gives the url of a port where nothing listens.
    loopback_http::RefusingPort refusing;
    const struct {
        std::string url;
        int code;
    } cases[] = {
        {refusing.Url(), 7},       // nothing listens: could not connect
        {"file:///dev/null", 1},   // not an http address: unsupported protocol
        {"http://[127.0.0.1", 3},  // no address at all: malformed
    };
    record.Attach(socket);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        record.lines.clear();
        socket.Post(c.url);
        ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Ended(); }));
        EXPECT_EQ(record.lines.back(), "error " + std::to_string(c.code)) << record.Joined();
        EXPECT_FALSE(record.Has("page")) << record.Joined();
        EXPECT_FALSE(socket.IsConnected());
    }
}

// A hostile or dead server ends the transfer as failed within the socket's
// limits, and an answer is never kept whole past its limit: a 300 MB answer
// leaves the process far below its size. A time limit is made short only for
// the case that tests it; otherwise the limits are longer than the test waits
// (so that only the short one can end a case in time), and a busy machine
// that holds up the server cannot turn a good answer into a timeout.
TEST_F(HttpSocketTest, HostileServersEndAsFailedWithinTheLimits) {
    // 300 << 20 is 314572800 bytes.
    constexpr int64_t k300MB = int64_t{300} << 20;
    // Twice the wait in whole seconds; a kLimitMs of 15000 gives 30, so such a limit cannot end a
    // case before the test stops waiting.
    constexpr int kLongerThanTheWaitSeconds = 2 * kLimitMs / 1000;
    HttpLimits generous;
    // 64 KiB, 65536 bytes of answer in all, header lines included.
    generous.maxAnswerBytes = 64 * 1024;
    generous.connectTimeoutMs = kLongerThanTheWaitSeconds * 1000;
    generous.lowSpeedSeconds = kLongerThanTheWaitSeconds;
    HttpLimits shortConnect = generous;
    // Only the connect limit is short, for the port that lets no connection in.
    shortConnect.connectTimeoutMs = 1000;
    HttpLimits shortSilence = generous;
    // Only the silence limit is short, for the server that never answers.
    shortSilence.lowSpeedSeconds = 1;
    HttpLimits gameSized = generous;
    // A larger limit of 1 MiB for the endless header lines.
    gameSized.maxAnswerBytes = 1024 * 1024;
    struct Case {
        const char* what;
        LoopbackHttpServer::Answer answer;
        bool unanswered;  // a port that lets no connection in, in place of a server
        std::string outcome;
        HttpLimits limits;
    };
    // The cases pass -1 as the size when they give a body of their own.
    auto answer = [](int64_t size, bool announce, double holdSeconds, std::string body) {
        LoopbackHttpServer::Answer a;
        a.size = size;
        a.announce = announce;
        a.holdSeconds = holdSeconds;
        a.body = std::move(body);
        return a;
    };
    auto endless = [] {
        LoopbackHttpServer::Answer a;
        a.endlessHeaders = true;
        return a;
    };
    // 63 is libcurl's code for an answer over its size limit and 28 its code for a timeout.
    const Case cases[] = {
        {"300 MB, its length unsaid", answer(k300MB, false, 0, ""), false, "error 63", generous},
        {"300 MB, its length said first", answer(k300MB, true, 0, ""), false, "error 63", generous},
        // The header lines count too.
        {"the limit's worth of content", answer(64 * 1024, false, 0, ""), false, "error 63",
         generous},
        {"well inside the limit", answer(-1, false, 0, std::string(60000, 'y')), false, "page 200",
         generous},
        // A server that keeps quiet for longer than the short limit, as a busy
        // machine's may, is still waited for.
        {"a server that answers after 3 s", answer(-1, false, 3, "late"), false, "page 200",
         generous},
        {"a server that never answers", answer(-1, false, 600, ""), false, "error 28",
         shortSilence},
        {"a port that lets no connection in", {}, true, "error 28", shortConnect},
        // Under the game's own limit, libcurl's bound on header lines would
        // come first and end it as a failed receive, with no word of why.
        {"header lines without end", endless(), false, "error 63", gameSized},
    };
    record.Attach(socket);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        socket.SetLimits(c.limits);
        std::unique_ptr<LoopbackHttpServer> server;
        // Made on every turn but only used when the case asks for it.
        loopback_http::UnansweredPort unanswered;
        if (c.unanswered) {
            ASSERT_TRUE(unanswered.Ready());
            socket.Post(unanswered.Url());
        } else {
            server = Serve(c.answer);
            ASSERT_TRUE(server->Ready());
            socket.Post(server->Url());
        }
        // Cleared after Post; the events checked come during RunUntil.
        record.lines.clear();
        record.received.clear();
        record.content.clear();
        ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Ended(); }))
            << "still running: " << record.Joined();
        EXPECT_EQ(record.lines.back(), c.outcome) << record.Joined();
        EXPECT_FALSE(socket.IsConnected());
        // Even a failed transfer may hand the handlers no more than the limit.
        EXPECT_LE(int64_t(record.received.size()), c.limits.maxAnswerBytes);
        if (c.outcome == "page 200") {
            EXPECT_EQ(record.content, c.answer.body);
        }
        // When the server held its answer and the transfer failed, the socket must have dropped
        // the connection, not left it open.
        if (server && c.answer.holdSeconds > 0 && c.outcome != "page 200") {
            EXPECT_TRUE(server->WaitForLine("closed")) << "the connection stayed open";
        }
    }
    // The peak for the whole test must stay far below the 300 MB answers, so neither was kept
    // whole.
    const double peak = loopback_http::PeakResidentMegabytes();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200);
}

TEST_F(HttpSocketTest, ServerWithASelfSignedCertificateGetsNothing) {
    // With both variables gone only the system's authorities are used, and they do not know this
    // certificate.
    test_process::ScopedEnvironment noAuthorityFile;
    noAuthorityFile.Unset("SSL_CERT_FILE");
    noAuthorityFile.Unset("CURL_CA_BUNDLE");
    SelfSignedCertificate certificate;
    ASSERT_TRUE(certificate.Made()) << "openssl at \"" << SelfSignedCertificate::OpensslPath()
                                    << "\" made no certificate (tools/bootstrap installs it)";
    auto server = Serve(certificate.HttpsAnswer());
    ASSERT_TRUE(server->Ready());
    ASSERT_EQ(server->Url().rfind("https://", 0), 0u);
    DictionaryPtr form = Dictionary::Create();
    form->SetValue("email", "Player <player@example.org>");
    socket.SetFormData(*form);
    record.Attach(socket);
    socket.Post(server->Url());
    ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Ended(); }));
    // The certificate check failed: the peer could not be verified.
    EXPECT_EQ(record.lines.back(), "error 60") << record.Joined();
    EXPECT_FALSE(record.Has("page"));
    // No send event: the body never went out, because the check comes first.
    EXPECT_FALSE(record.Has("sent"));
    // The server must not have written a line for a received request.
    for (const std::string& line : server->TakeLines()) {
        EXPECT_NE(line.rfind("request", 0), 0u) << "the form reached the server: " << line;
    }
}

// A certificate authority of the user's own, named by either variable that
// curl's program reads, is trusted; the checks stay on (a file of another
// authority is no way around them). The User-Agent goes with every post once
// it is set, and none before.
TEST_F(HttpSocketTest, ServerSignedByTheAuthorityTheUserNamesGetsThePost) {
    // The second certificate is the other authority, whose file must not help.
    SelfSignedCertificate certificate;
    SelfSignedCertificate otherAuthority;
    ASSERT_TRUE(certificate.Made() && otherAuthority.Made())
        << "openssl at \"" << SelfSignedCertificate::OpensslPath()
        << "\" made no certificate (tools/bootstrap installs it)";
    auto server = Serve(certificate.HttpsAnswer());
    ASSERT_TRUE(server->Ready());
    DictionaryPtr form = Dictionary::Create();
    form->SetValue("message", "sorted");

    struct Case {
        const char* variable;
        std::string file;
        const char* agent;
        bool arrives;
    };
    // Only the second case sets an agent; the first expects the request to carry none.
    const Case cases[] = {
        {"SSL_CERT_FILE", certificate.Certificate(), "", true},
        {"CURL_CA_BUNDLE", certificate.Certificate(), "Sortomatica/1.2.3", true},
        {"SSL_CERT_FILE", otherAuthority.Certificate(), "", false},
        {"CURL_CA_BUNDLE", otherAuthority.Certificate(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.file);
        // Each turn sets its own environment, and it is undone when the turn ends.
        test_process::ScopedEnvironment environment;
        environment.Unset("SSL_CERT_FILE");
        environment.Unset("CURL_CA_BUNDLE");
        environment.Set(c.variable, c.file);
        socket.SetUserAgent(c.agent);
        if (c.arrives) {
            const auto request = PostAndRead(*server, *form);
            ASSERT_TRUE(request);
            EXPECT_EQ(request->body, "message=sorted");
            EXPECT_EQ(request->userAgent, c.agent);
        } else {
            socket.SetFormData(*form);
            record.Attach(socket);
            socket.Post(server->Url());
            ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Ended(); }));
            EXPECT_EQ(record.lines.back(), "error 60") << record.Joined();
        }
        // Assigned in place, so the handlers that capture the record still point at it, now empty.
        record = EventRecord();
    }
    // Neither failed post may have reached the server as a request.
    for (const std::string& line : server->TakeLines()) {
        EXPECT_NE(line.rfind("request", 0), 0u) << "a post that failed its check arrived: " << line;
    }
}

// Posting from inside OnError must start a new transfer that runs through to its page.
TEST_F(HttpSocketTest, AnEventHandlerMayPostAgain) {
    loopback_http::RefusingPort refusing;
    auto server = Serve();
    ASSERT_TRUE(server->Ready());
    record.Attach(socket);
    // Replaces the OnError that Attach set; it still writes its line through Note.
    socket.OnError = [&](int code) {
        record.Note("error " + std::to_string(code));
        socket.Post(server->Url());
    };
    socket.Post(refusing.Url());
    ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Has("page"); }));
    // A refused connection raises no connected event, so the error line comes first.
    EXPECT_EQ(record.lines.front(), "error 7");
    EXPECT_EQ(record.lines.back(), "page 200") << record.Joined();
}

namespace {

// The ways a transfer is stopped while the server holds its answer back.
enum class Stop { DisconnectAfterConnected, DisconnectInHandler, TrueFromSendProgress, Destroy };

// The name gives the printed case and the instance's name; how selects the way of stopping.
struct StopCase {
    const char* name;
    Stop how;
};

// gtest calls this to print a parameter in its messages.
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no socket of its own, so the test can make one that a handler is able to destroy.
class HttpSocketStopTest : public ::testing::TestWithParam<StopCase> {
protected:
    BackendGuard backends;
    EventLoop loop;
    EventRecord record;
};

}  // namespace

TEST_P(HttpSocketStopTest, StoppedTransferClosesItsConnectionAndRaisesNothingMore) {
    LoopbackHttpServer::Answer answer;
    // The server holds its answer for 60 s, so the transfer cannot end on its own while the test
    // runs.
    answer.holdSeconds = 60;
    LoopbackHttpServer server(answer);
    ASSERT_TRUE(server.Ready());
    auto socket = std::make_unique<HttpSocket>();
    DictionaryPtr form = Dictionary::Create();
    form->SetValue("message", "report");
    socket->SetFormData(*form);
    record.Attach(*socket);
    // The number of lines when the transfer was stopped; no event may be added after it.
    size_t eventsAtStop = 0;
    bool stopped = false;
    const Stop how = GetParam().how;
    record.cancelOnSendProgress = how == Stop::TrueFromSendProgress;
    // Runs after each event is written down and stops the transfer once, at the first event the
    // chosen way waits for.
    record.after = [&](const std::string& kind) {
        if (stopped) {
            return;
        }
        if ((how == Stop::DisconnectInHandler || how == Stop::Destroy) && kind == "connected") {
            stopped = true;
            eventsAtStop = record.lines.size();
            if (how == Stop::Destroy) {
                // Destroys the socket from inside its own connected handler.
                socket.reset();
            } else {
                socket->Disconnect();
            }
        } else if (how == Stop::TrueFromSendProgress && kind == "sent" &&
                   record.lines.back().ends_with(" 0")) {
            stopped = true;
            eventsAtStop = record.lines.size();
        }
    };
    socket->Post(server.Url());
    // Stopped from outside any handler, once the server has read the request.
    if (how == Stop::DisconnectAfterConnected) {
        ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return record.Has("connected"); }));
        ASSERT_TRUE(server.WaitForRequest().has_value());
        stopped = true;
        eventsAtStop = record.lines.size();
        socket->Disconnect();
    } else {
        ASSERT_TRUE(loopback_http::RunUntil(loop, [&] { return stopped; })) << record.Joined();
    }

    // The server must see the connection close, whichever way the transfer was stopped.
    EXPECT_TRUE(server.WaitForLine("closed")) << "the connection stayed open";
    // Twenty turns of 10 ms give any late event the chance to arrive.
    for (int turn = 0; turn < 20; ++turn) {
        loop.RunOnce(10);
    }
    EXPECT_EQ(record.lines.size(), eventsAtStop) << record.Joined();
    // In the destroy case the socket is gone and there is nothing to ask.
    if (socket) {
        EXPECT_FALSE(socket->IsConnected());
    }
}

// Each instance is named by its case, as PrintTo prints it.
INSTANTIATE_TEST_SUITE_P(
    Ways, HttpSocketStopTest,
    ::testing::Values(StopCase{"DisconnectAfterConnected", Stop::DisconnectAfterConnected},
                      StopCase{"DisconnectInHandler", Stop::DisconnectInHandler},
                      StopCase{"TrueFromSendProgress", Stop::TrueFromSendProgress},
                      StopCase{"DestroyInHandler", Stop::Destroy}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The loop of a headless window on the machine's own clock, counting its
// frames.
class HttpSocketLoopTest : public ::testing::Test {
protected:
    // The real clock makes the frames and waits run in real time; the frame task counts the loop's
    // passes.
    HttpSocketLoopTest() : backends(RealClock()), window(Window::CreateHeadless(800, 600)) {
        loop.SetWindow(window.get());
        loop.StartFrameTask(&frames);
    }

    // The test backends, with only the virtual clock turned off.
    static BackendChoice RealClock() {
        BackendChoice choice = BackendChoice::Test();
        choice.virtualClock = false;
        return choice;
    }

    BackendGuard backends;
    const std::unique_ptr<Window> window;
    EventLoop loop;
    loopback_http::CountingFrames frames;
};

}  // namespace

TEST_F(HttpSocketLoopTest, FramesKeepComingWhileTheServerHoldsTheRequest) {
    LoopbackHttpServer::Answer answer;
    // Held for 2 s, so the request stays open long enough to count its frames.
    answer.holdSeconds = 2;
    LoopbackHttpServer server(answer);
    ASSERT_TRUE(server.Ready());

    HttpSocket socket;
    int status = 0;
    bool connected = false;
    socket.OnConnected = [&](const std::string&) { connected = true; };
    socket.OnPageReceived = [&](const std::string&, int code, const HttpHeaders&,
                                const std::string&) {
        status = code;
        loop.Quit();
    };
    socket.OnError = [&](int) { loop.Quit(); };
    // Quits the loop after kLimitMs if neither a page nor an error came.
    loop.AddTimer(kLimitMs, [&] { loop.Quit(); });
    const auto postedAt = std::chrono::steady_clock::now();
    socket.Post(server.Url());
    loop.Run();

    ASSERT_EQ(status, 200);
    EXPECT_TRUE(connected);
    const double openMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - postedAt)
            .count();
    // 1900 ms rather than 2000, to leave slack for the clock's measurement.
    EXPECT_GE(openMs, 1900);
    // The frames came at the display's pace (60 Hz; a loaded machine may
    // lose some), and between them the loop slept instead of spinning.
    EXPECT_GE(frames.passes, openMs / 1000.0 * 20) << "frames while the request was open";
    EXPECT_LE(frames.passes, openMs / 1000.0 * 61 + 2);
    // More than half the open time must have been spent waiting.
    EXPECT_GT(loop.WaitedMilliseconds(), 0.5 * openMs);
}

namespace {

// Milliseconds of processor time the calling thread has used.
double ThreadProcessorMs() {
    // Seconds and nanoseconds are added as milliseconds: 1 s and 500000 ns give 1000.5.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

}  // namespace

// The transfer runs on a worker, the TLS set-up with its loading of the
// system's certificate authorities included: while an https post goes out
// no turn of the loop (a frame and what comes with it) takes more than 50 ms
// of the main thread's processor time, whether the server passes the check
// or fails it. Set up on the loop's own thread, the first step of a post
// once took about 360 ms there.
TEST_F(HttpSocketLoopTest, AnHttpsPostTakesNoTurnOfTheLoopLongerThan50Ms) {
    SelfSignedCertificate certificate;
    ASSERT_TRUE(certificate.Made()) << "openssl at \"" << SelfSignedCertificate::OpensslPath()
                                    << "\" made no certificate (tools/bootstrap installs it)";
    LoopbackHttpServer server(certificate.HttpsAnswer());
    ASSERT_TRUE(server.Ready());
    // The system's authorities come first and must end in error 60; the test's own authority must
    // give a page.
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "our own authority" : "the system's authorities");
        test_process::ScopedEnvironment environment;
        environment.Unset("SSL_CERT_FILE");
        environment.Unset("CURL_CA_BUNDLE");
        if (trusted) {
            environment.Set("SSL_CERT_FILE", certificate.Certificate());
        }
        HttpSocket socket;
        int outcome = 0;
        socket.OnPageReceived = [&](const std::string&, int code, const HttpHeaders&,
                                    const std::string&) { outcome = code; };
        // Errors are stored negated so that one int tells an error code from a status.
        socket.OnError = [&](int code) { outcome = -code; };
        const int passesBefore = frames.passes;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
        double longestMs = 0;
        double longestWallMs = 0;
        socket.Post(server.Url());
        while (outcome == 0 && std::chrono::steady_clock::now() < giveUp) {
            // Processor time is taken around each single turn; wall time is only printed, not
            // checked.
            const double before = ThreadProcessorMs();
            const auto wallBefore = std::chrono::steady_clock::now();
            loop.RunOnce(10);
            longestMs = std::max(longestMs, ThreadProcessorMs() - before);
            longestWallMs =
                std::max(longestWallMs, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - wallBefore)
                                            .count());
        }
        EXPECT_EQ(outcome, trusted ? 200 : -60);
        EXPECT_GT(frames.passes, passesBefore);
        EXPECT_LT(longestMs, 50.0) << "the longest turn's processor time";
        // Printed for information only; the processor time is what the test checks.
        std::printf("longest turn while posting: %.1f ms of processor time, %.1f ms in all\n",
                    longestMs, longestWallMs);
    }
}
