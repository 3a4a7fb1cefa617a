// The socket hands every call on to its transfer, which the HTTP module
// (libcurl, a worker thread for each post) runs: the module is loaded when
// the first socket is made.
#include "platform/net/HttpSocket.h"

#include <algorithm>
#include <vector>

#include "platform/data/Dictionary.h"
#include "platform/net/HttpTransfer.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

// libcurl's code for a transfer that could not even start.
constexpr int kErrorFailedInit = 2;

// A transfer where the HTTP module could not be loaded: every post fails,
// its error raised on the loop's next step as a real transfer's would be.
class UnavailableTransfer final : public HttpTransfer {
public:
    explicit UnavailableTransfer(HttpSocket* socket) : owner_(socket) {}

    void SetLimits(const HttpLimits& limits) override { limits_ = limits; }
    const HttpLimits& Limits() const override { return limits_; }
    void SetUserAgent(const std::string&) override {}
    void SetForm(const std::vector<std::pair<std::string, std::string>>&) override {}
    void Start(const std::string&) override { failed_ = true; }
    void Stop() override { failed_ = false; }
    bool Running() const override { return false; }
    const std::string& Address() const override { return address_; }
    void Forget() override {
        owner_ = nullptr;
        failed_ = false;
    }

    // Raises the failed post's error; the handler is copied first, as it
    // may destroy its socket.
    void Raise() {
        if (failed_ && owner_ != nullptr) {
            failed_ = false;
            if (auto handler = owner_->OnError) {
                handler(kErrorFailedInit);
            }
        }
    }

private:
    HttpSocket* owner_;
    HttpLimits limits_;
    std::string address_;
    bool failed_ = false;
};

std::vector<std::weak_ptr<UnavailableTransfer>> gUnavailable;

}  // namespace

HttpSocket::HttpSocket() {
    if (const HttpModule* http = DesktopModules::Http()) {
        transfer_ = http->newTransfer(this);
    } else {
        auto unavailable = std::make_shared<UnavailableTransfer>(this);
        gUnavailable.push_back(unavailable);
        transfer_ = std::move(unavailable);
    }
}

HttpSocket::~HttpSocket() {
    transfer_->Forget();
}

void HttpSocket::SetLimits(const HttpLimits& limits) {
    transfer_->SetLimits(limits);
}

const HttpLimits& HttpSocket::Limits() const {
    return transfer_->Limits();
}

void HttpSocket::SetUserAgent(const std::string& agent) {
    transfer_->SetUserAgent(agent);
}

void HttpSocket::SetFormData(const Dictionary& fields) {
    std::vector<std::pair<std::string, std::string>> named;
    named.reserve(size_t(fields.Count()));
    for (int i = 0; i < fields.Count(); ++i) {
        named.emplace_back(fields.Key(i).StringValue(), fields.ValueAt(i).StringValue());
    }
    transfer_->SetForm(named);
}

void HttpSocket::Post(const std::string& url) {
    transfer_->Start(url);
}

void HttpSocket::Disconnect() {
    transfer_->Stop();
}

bool HttpSocket::IsConnected() const {
    return transfer_->Running();
}

const std::string& HttpSocket::RemoteAddress() const {
    return transfer_->Address();
}

void HttpSocket::StepTransfers() {
    // No socket was ever made while the module is not loaded.
    if (const HttpModule* http = DesktopModules::Http(false)) {
        http->stepTransfers();
    }
    std::erase_if(gUnavailable,
                  [](const std::weak_ptr<UnavailableTransfer>& t) { return t.expired(); });
    std::vector<std::shared_ptr<UnavailableTransfer>> live;
    for (const auto& weak : gUnavailable) {
        if (auto transfer = weak.lock()) {
            live.push_back(std::move(transfer));
        }
    }
    for (const auto& transfer : live) {
        transfer->Raise();
    }
}

void HttpSocket::EndTransfers() {
    // No transfer was ever started while the module is not loaded.
    if (const HttpModule* http = DesktopModules::Http(false)) {
        http->endTransfers();
    }
}

}  // namespace platform
