#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpSocket.h"

namespace platform {

// One socket's transfer, as the HTTP module runs it (see HttpSocket, which
// hands every call on to its transfer). The module keeps every live
// transfer and raises their events to their sockets in its step.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    virtual void SetLimits(const HttpLimits& limits) = 0;
    virtual const HttpLimits& Limits() const = 0;
    virtual void SetUserAgent(const std::string& agent) = 0;
    // The form's fields as names and values, in their order.
    virtual void SetForm(const std::vector<std::pair<std::string, std::string>>& fields) = 0;
    // Starts posting the form to the address; a transfer that runs is ended
    // first, without events.
    virtual void Start(const std::string& url) = 0;
    // Ends the transfer and its connection; no event of it comes afterwards.
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    // The server's address as the last Connected event gave it.
    virtual const std::string& Address() const = 0;
    // The socket is going: the transfer ends and nothing reaches the socket
    // any more.
    virtual void Forget() = 0;
};

// Form posts (see HttpSocket): a transfer for a new socket, the loop's step
// over every live transfer, and the end of every transfer at the program's.
struct HttpModule {
    std::shared_ptr<HttpTransfer> (*newTransfer)(HttpSocket* socket);
    void (*stepTransfers)();
    void (*endTransfers)();
};

}  // namespace platform
