#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpAnswer.h"

namespace platform {

class Dictionary;
class HttpTransfer;

// What a transfer may take before it is ended as failed. The defaults are
// the game's; tests make them short.
struct HttpLimits {
    // The most an answer may hold, header lines and content together; a
    // longer one is cut off there (error kErrorAnswerTooLarge).
    int64_t maxAnswerBytes = 1024 * 1024;
    // The time to reach the server (error kErrorTimedOut).
    int connectTimeoutMs = 15000;
    // A transfer that moves fewer than lowSpeedBytes a second for
    // lowSpeedSeconds seconds, a server that never answers say, ends
    // (error kErrorTimedOut).
    int lowSpeedBytes = 1;
    int lowSpeedSeconds = 30;
};

// An HTTP client that posts a form without ever holding up the game: Post
// returns at once and the transfer, the connection and the TLS set-up with
// it, runs on a worker thread of its own. The worker touches nothing of the
// game: it only hands over what happened, under a lock, and the event loop
// takes that on each turn and raises it as events there, never from inside
// the network code: a handler may Disconnect, Post again or destroy its
// socket.
//
// Only http and https addresses are taken; https checks the server's
// certificate and name, and a server that fails the check gives an error.
// The certificate authorities are the system's, or those of the file that
// CURL_CA_BUNDLE names, else SSL_CERT_FILE (as curl's own program takes them).
// Redirects are not followed. Each transfer has a connection of its own,
// closed when the transfer ends, and what it held is given back then. A
// transfer stays within its limits (HttpLimits): an answer too long or a
// server too slow ends it with an error.
class HttpSocket {
public:
    // The error codes of the limits (libcurl's numbers).
    static constexpr int kErrorTimedOut = 28;
    static constexpr int kErrorAnswerTooLarge = HttpAnswer::kErrorTooLarge;
    // The answer stopped coming part way (libcurl's "failure receiving").
    static constexpr int kErrorAnswerBrokeOff = 56;

    HttpSocket();
    // Ends a running transfer; raises nothing.
    ~HttpSocket();
    HttpSocket(const HttpSocket&) = delete;
    HttpSocket& operator=(const HttpSocket&) = delete;

    // The connection to the server stands and the request goes out; with
    // the server's address.
    std::function<void(const std::string& address)> OnConnected;
    // Upload progress: bytes sent and bytes still to send. True ends the
    // transfer, as Disconnect does.
    std::function<bool(int64_t sent, int64_t left)> OnSendProgress;
    // The answer is arriving: bytes received so far, the size the server
    // announced (0 when it did not) and the bytes that came since the last
    // time.
    std::function<void(int64_t received, int64_t total, const std::string& newData)>
        OnReceiveProgress;
    // The whole answer came: the address posted to, the HTTP status, the
    // header lines and the content. Any status arrives here; what it means
    // is for the caller to say.
    std::function<void(const std::string& url, int status, const HttpHeaders& headers,
                       const std::string& content)>
        OnPageReceived;
    // The transfer failed: libcurl's error code (7 when nothing listens at
    // the address, 60 when the server's certificate fails the check, and
    // the codes of the limits above).
    std::function<void(int code)> OnError;

    // The limits of the next posts.
    void SetLimits(const HttpLimits& limits);
    const HttpLimits& Limits() const;
    // The User-Agent header of the next posts ("Name/version"); none while
    // it is empty.
    void SetUserAgent(const std::string& agent);

    // The body of the next posts: the fields in their order, as an
    // URL-encoded form, names and values each escaped on their own.
    void SetFormData(const Dictionary& fields);
    // Starts posting the form to the address and returns at once. A transfer
    // that runs is ended first, without events.
    void Post(const std::string& url);
    // Ends the transfer and its connection; no event of it comes afterwards.
    void Disconnect();
    // A transfer was posted and has not ended nor been disconnected.
    bool IsConnected() const;
    // The server's address as the last Connected event gave it.
    const std::string& RemoteAddress() const;

    // Raises what happened to every live socket's transfer since the last
    // turn. The event loop calls it on every turn.
    static void StepTransfers();
    // Ends every transfer still under way and waits for their workers: the
    // program calls it before it ends.
    static void EndTransfers();

private:
    // The transfer's state, shared with the loop's step so that it outlives
    // a socket destroyed by its own event handler.
    std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace platform
