#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestProcess.h"
#include "TurnLoop.h"
#include "platform/desktop/EventLoop.h"

// A web server of the test's own on 127.0.0.1, on a port the system picks:
// python3's http.server with a handler (LoopbackHttpServer.py) that records
// every request and answers as told. Tests never talk to any other address.
class LoopbackHttpServer {
public:
    // How the server answers every request.
    struct Answer {
        int status = 200;
        std::string body = "OK";
        // Extra header lines, "Name: value".
        std::vector<std::string> headers;
        // Seconds each answer is held back (plain HTTP only).
        double holdSeconds = 0;
        // Certificate and key files (PEM): the server speaks HTTPS.
        std::string certificate;
        std::string key;
        // That many bytes of content in place of the body, sent as fast as
        // the client takes them: without their length, the connection's end
        // closing them, or with announce, their length said first.
        int64_t size = -1;
        bool announce = false;
        // Header lines without end, as fast as the client takes them.
        bool endlessHeaders = false;
    };
    // A request as the server read it.
    struct Request {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
        // The User-Agent header; "" when the request had none.
        std::string userAgent;
    };

    static std::string PythonPath() { return test_process::FindOnPath("python3"); }

    LoopbackHttpServer() : LoopbackHttpServer(Answer()) {}
    explicit LoopbackHttpServer(const Answer& answer)
        : process_(Arguments(answer)), scheme_(answer.certificate.empty() ? "http" : "https") {
        auto portLine = [](const std::string& line) { return line.rfind("port ", 0) == 0; };
        if (auto line = process_.WaitForLineWhere(portLine)) {
            port_ = std::atoi(line->c_str() + 5);
        }
        // Web proxies of the machine stay out of the tests' way.
        environment_.Set("no_proxy", "*");
        environment_.Set("NO_PROXY", "*");
    }

    bool Ready() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path = "/contactus/emailsupport.php") const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The next request the server read; nothing when none came in time.
    std::optional<Request> WaitForRequest(int limitMs = test_process::kStartLimitMs) {
        auto isRequest = [](const std::string& line) { return line.rfind("request\t", 0) == 0; };
        const auto line = process_.WaitForLineWhere(isRequest, limitMs);
        if (!line) {
            return std::nullopt;
        }
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t tab = line->find('\t'); tab != std::string::npos;
             tab = line->find('\t', start)) {
            parts.push_back(line->substr(start, tab - start));
            start = tab + 1;
        }
        parts.push_back(line->substr(start));
        if (parts.size() != 6) {
            return std::nullopt;
        }
        Request request{parts[1], parts[2], parts[3], "", parts[5]};
        for (size_t i = 0; i + 1 < parts[4].size(); i += 2) {
            request.body.push_back(
                static_cast<char>(std::stoi(parts[4].substr(i, 2), nullptr, 16)));
        }
        return request;
    }
    // Waits for one of the server's report lines ("closed", "answered").
    bool WaitForLine(const std::string& line, int limitMs = test_process::kStartLimitMs) {
        return process_.WaitForLine(line, limitMs);
    }
    // The lines that came and were not taken yet, without waiting.
    std::vector<std::string> TakeLines() { return process_.TakeLines(); }

private:
    static std::vector<std::string> Arguments(const Answer& answer) {
        std::vector<std::string> args{PythonPath(), std::string(LOOPBACK_HTTP_SERVER),
                                      "--status",   std::to_string(answer.status),
                                      "--body",     answer.body,
                                      "--hold",     std::to_string(answer.holdSeconds)};
        for (const std::string& header : answer.headers) {
            args.insert(args.end(), {"--header", header});
        }
        if (!answer.certificate.empty()) {
            args.insert(args.end(), {"--cert", answer.certificate, "--key", answer.key});
        }
        if (answer.size >= 0) {
            args.insert(args.end(), {"--size", std::to_string(answer.size)});
        }
        if (answer.announce) {
            args.emplace_back("--announce");
        }
        if (answer.endlessHeaders) {
            args.emplace_back("--endless-headers");
        }
        return args;
    }

    test_process::TestProcess process_;
    std::string scheme_;
    int port_ = 0;
    test_process::ScopedEnvironment environment_;
};

// A certificate for 127.0.0.1 that nobody signed but itself, made by
// openssl in a folder of its own that goes with the object.
class SelfSignedCertificate {
public:
    static std::string OpensslPath() { return test_process::FindOnPath("openssl"); }

    SelfSignedCertificate() {
        std::error_code noTemporary;
        std::string pattern =
            std::filesystem::temp_directory_path(noTemporary).string() + "/sortomatica-tls-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        test_process::TestProcess openssl(
            {OpensslPath(), "req", "-x509", "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", Key(), "-out", Certificate()});
        made_ = openssl.WaitForExit() == 0;
    }
    ~SelfSignedCertificate() {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    bool Made() const { return made_; }
    std::string Certificate() const { return folder_ + "/certificate.pem"; }
    std::string Key() const { return folder_ + "/key.pem"; }
    // A server's answer over HTTPS with this certificate.
    LoopbackHttpServer::Answer HttpsAnswer() const {
        LoopbackHttpServer::Answer answer;
        answer.certificate = Certificate();
        answer.key = Key();
        return answer;
    }

private:
    std::string folder_;
    bool made_ = false;
};

// What the tests of HTTP posts share besides the server.
namespace loopback_http {

inline bool RunUntil(platform::EventLoop& loop, const std::function<bool()>& done,
                     int limitMs = test_process::kStartLimitMs) {
    return TurnLoopUntil(loop, done, limitMs);
}

// Binds a new TCP socket to a port of 127.0.0.1 that the system picks: the
// socket (-1 when it could not be made), the port in `port` and the address
// in `address`.
inline int BindLoopback(int flags, sockaddr_in& address, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | flags, 0);
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    return fd;
}

// A port on 127.0.0.1 where nothing listens: taken, never listened on, so
// connections to it are refused for as long as the object lives.
class RefusingPort {
public:
    RefusingPort() {
        sockaddr_in address{};
        fd_ = BindLoopback(0, address, port_);
    }
    ~RefusingPort() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/contactus/emailsupport.php";
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 that listens but never lets a connection in: its
// queue is full of connections nobody takes, so the system answers no new
// one and a client waits to connect for as long as it is willing to.
class UnansweredPort {
public:
    UnansweredPort() {
        sockaddr_in address{};
        int port = 0;
        listener_ = BindLoopback(0, address, port);
        if (port == 0 || ::listen(listener_, 0) != 0) {
            return;
        }
        // More than the queue holds: the last ones stay half-open.
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (filler >= 0) {
                ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
                fillers_.push_back(filler);
            }
        }
        port_ = port;
    }
    ~UnansweredPort() {
        for (const int fd : fillers_) {
            ::close(fd);
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    bool Ready() const { return port_ > 0; }
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/contactus/emailsupport.php";
    }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    int port_ = 0;
};

// The most this process has had in memory at once (its peak resident set),
// in megabytes; -1 when the system does not say.
inline double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return -1;
}

// The form's fields as the server reads them: "name=value" pairs split at
// "&", each percent-decoded.
inline std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
    auto decode = [](const std::string& text) {
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                plain.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                plain.push_back(text[i]);
            }
        }
        return plain;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : decode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// Counts the frames of the game while it runs.
class CountingFrames : public platform::FrameTask {
public:
    int passes = 0;
    void Begin() override {}
    bool Pass() override {
        ++passes;
        return true;
    }
};

}  // namespace loopback_http
