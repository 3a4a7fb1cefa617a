// Form posts over libcurl: the HTTP module (see DesktopModules).
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>

#include "platform/DesktopModules.h"
#include "platform/Dictionary.h"
#include "platform/HttpTransfer.h"
#include "platform/Numbers.h"

namespace platform {

namespace {

// What every socket shares: libcurl, set up once in the program's life when
// the first socket is made, and one multi handle that drives all transfers,
// made with the first live socket and cleaned up after the last.
struct CurlMulti {
    CurlMulti() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        handle = curl_multi_init();
        // The form's type, said plainly, and no "Expect: 100-continue": the
        // body goes out with the request instead of waiting for a go-ahead
        // that many servers never send.
        formHeaders = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        formHeaders = curl_slist_append(formHeaders, "Expect:");
    }
    ~CurlMulti() {
        curl_multi_cleanup(handle);
        curl_slist_free_all(formHeaders);
    }
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    CURLM* handle = nullptr;
    // The request headers of every post.
    curl_slist* formHeaders = nullptr;
    // Easy handles now in the multi handle.
    int transfers = 0;
};

std::weak_ptr<CurlMulti> gMulti;

// The file of certificate authorities the user points us to, as curl's own
// program reads them: CURL_CA_BUNDLE, else SSL_CERT_FILE; "" for the system's.
std::string AuthoritiesFile() {
    for (const char* name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "";
}

std::shared_ptr<CurlMulti> SharedMulti() {
    std::shared_ptr<CurlMulti> multi = gMulti.lock();
    if (!multi) {
        multi = std::make_shared<CurlMulti>();
        gMulti = multi;
    }
    return multi;
}

// The bytes percent-encoded as libcurl does it: every byte but letters,
// digits and "-._~". It works byte by byte, so long texts go in pieces.
std::string Escape(CURL* easy, const std::string& text) {
    constexpr size_t kPiece = 1 << 16;
    std::string escaped;
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const size_t length = std::min(kPiece, text.size() - at);
        char* piece = curl_easy_escape(easy, text.data() + at, static_cast<int>(length));
        if (piece == nullptr) {
            throw std::bad_alloc();
        }
        escaped += piece;
        curl_free(piece);
    }
    return escaped;
}

}  // namespace

// One thing that happened to a transfer, kept until the loop raises it.
struct HttpEvent {
    enum class Kind { Connected, SendProgress, ReceiveProgress, PageReceived, Error };
    Kind kind;
    // The transfer it belongs to (see CurlTransfer::serial_).
    uint64_t serial = 0;
    // Bytes sent and left, or received and announced.
    int64_t first = 0;
    int64_t second = 0;
    // The address, the new data or the content.
    std::string text;
    HttpHeaders headers;
    // The HTTP status or the error code.
    int code = 0;
};

// A socket's transfer: libcurl's easy handle and what its callbacks gather.
// The callbacks only note things down; the loop raises the events after its
// step, when libcurl is no longer on the stack.
class CurlTransfer final : public HttpTransfer {
public:
    explicit CurlTransfer(HttpSocket* socket)
        : owner(socket), multi_(SharedMulti()), easy_(curl_easy_init()) {}
    ~CurlTransfer() override {
        Stop();
        if (easy_ != nullptr) {
            curl_easy_cleanup(easy_);
        }
    }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    void SetForm(const Dictionary& fields) override {
        form_.clear();
        for (int i = 0; i < fields.Count(); ++i) {
            if (i > 0) {
                form_ += '&';
            }
            form_ += Escape(easy_, fields.Key(i).StringValue());
            form_ += '=';
            form_ += Escape(easy_, fields.ValueAt(i).StringValue());
        }
    }

    void SetLimits(const HttpLimits& limits) override { limits_ = limits; }
    void SetUserAgent(const std::string& agent) override { userAgent_ = agent; }
    const HttpLimits& Limits() const override { return limits_; }

    void Start(const std::string& url) override {
        Stop();
        ++serial_;
        url_ = url;
        answer_ = HttpAnswer(limits_.maxAnswerBytes);
        sent_ = total_ = received_ = 0;
        if (easy_ == nullptr) {
            Queue({HttpEvent::Kind::Error, serial_, 0, 0, "", {}, CURLE_FAILED_INIT});
            return;
        }
        curl_easy_reset(easy_);
        CURLcode result = Configure();
        if (result == CURLE_OK && curl_multi_add_handle(multi_->handle, easy_) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
        }
        if (result != CURLE_OK) {
            Queue({HttpEvent::Kind::Error, serial_, 0, 0, "", {}, static_cast<int>(result)});
            return;
        }
        running_ = true;
        ++multi_->transfers;
    }

    // Takes the transfer out of libcurl, which closes its connection, and
    // forgets its events.
    void Stop() override {
        Detach();
        events_.clear();
    }

    // libcurl says the transfer is over: its outcome becomes the last event.
    void Finish(CURLcode result) {
        HttpAnswer::Ending ending = answer_.Finish(static_cast<int>(result));
        Queue({ending.page ? HttpEvent::Kind::PageReceived : HttpEvent::Kind::Error, serial_, 0, 0,
               std::move(ending.content), std::move(ending.headers), ending.code});
        Detach();
    }

    // Raises the oldest event to the socket's handler; False when there is
    // none. The handler is copied first: it may destroy its socket.
    bool RaiseNext() {
        if (owner == nullptr || events_.empty()) {
            return false;
        }
        const HttpEvent event = std::move(events_.front());
        events_.pop_front();
        switch (event.kind) {
            case HttpEvent::Kind::Connected:
                address = event.text;
                if (auto handler = owner->OnConnected) {
                    handler(event.text);
                }
                break;
            case HttpEvent::Kind::SendProgress:
                if (auto handler = owner->OnSendProgress) {
                    // True ends this transfer, unless the handler ended it
                    // already or posted anew.
                    if (handler(event.first, event.second) && owner != nullptr &&
                        serial_ == event.serial) {
                        Stop();
                    }
                }
                break;
            case HttpEvent::Kind::ReceiveProgress:
                if (auto handler = owner->OnReceiveProgress) {
                    handler(event.first, event.second, event.text);
                }
                break;
            case HttpEvent::Kind::PageReceived:
                if (auto handler = owner->OnPageReceived) {
                    handler(url_, event.code, event.headers, event.text);
                }
                break;
            case HttpEvent::Kind::Error:
                if (auto handler = owner->OnError) {
                    handler(event.code);
                }
                break;
        }
        return true;
    }

    bool Running() const override { return running_; }
    const std::string& Address() const override { return address; }
    void Forget() override;

    // The socket, or nullptr once it is gone.
    HttpSocket* owner;
    std::string address;

private:
    CURLcode Configure() {
        CURLcode result = CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            if (result == CURLE_OK) {
                result = curl_easy_setopt(easy_, option, value);
            }
        };
        set(CURLOPT_URL, url_.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeoutMs));
        set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits_.lowSpeedBytes));
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.lowSpeedSeconds));
        // An answer that says it is too long is refused before it comes.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxAnswerBytes));
        set(CURLOPT_FORBID_REUSE, 1L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        const std::string authorities = AuthoritiesFile();
        if (!authorities.empty()) {
            set(CURLOPT_CAINFO, authorities.c_str());
        }
        if (!userAgent_.empty()) {
            set(CURLOPT_USERAGENT, userAgent_.c_str());
        }
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form_.size()));
        set(CURLOPT_COPYPOSTFIELDS, form_.c_str());
        set(CURLOPT_HTTPHEADER, multi_->formHeaders);
        set(CURLOPT_PRIVATE, static_cast<void*>(this));
        set(CURLOPT_PREREQFUNCTION, &CurlTransfer::OnPrerequest);
        set(CURLOPT_PREREQDATA, static_cast<void*>(this));
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
        set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(this));
        set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(this));
        return result;
    }

    // Takes the transfer out of libcurl and gives back what it held: the
    // answer and libcurl's copy of the form.
    void Detach() {
        if (running_) {
            curl_multi_remove_handle(multi_->handle, easy_);
            curl_easy_reset(easy_);
            running_ = false;
            --multi_->transfers;
        }
        answer_.Clear();
    }

    void Queue(HttpEvent event) { events_.push_back(std::move(event)); }

    static int OnPrerequest(void* data, char* serverAddress, char* /*localAddress*/,
                            int /*serverPort*/, int /*localPort*/) {
        auto* self = static_cast<CurlTransfer*>(data);
        self->Queue({HttpEvent::Kind::Connected,
                     self->serial_,
                     0,
                     0,
                     serverAddress != nullptr ? serverAddress : "",
                     {},
                     0});
        return CURL_PREREQFUNC_OK;
    }

    static int OnProgress(void* data, curl_off_t downloadTotal, curl_off_t downloaded,
                          curl_off_t uploadTotal, curl_off_t uploaded) {
        auto* self = static_cast<CurlTransfer*>(data);
        if (uploaded != self->sent_ || uploadTotal != self->total_) {
            self->sent_ = uploaded;
            self->total_ = uploadTotal;
            self->Queue({HttpEvent::Kind::SendProgress,
                         self->serial_,
                         uploaded,
                         std::max<curl_off_t>(0, uploadTotal - uploaded),
                         "",
                         {},
                         0});
        }
        if (downloaded != self->received_) {
            self->received_ = downloaded;
            self->Queue({HttpEvent::Kind::ReceiveProgress,
                         self->serial_,
                         downloaded,
                         downloadTotal,
                         self->answer_.TakeNewContent(),
                         {},
                         0});
        }
        return 0;
    }

    // A piece of the content, or one header line. Taking less than was
    // given makes libcurl end the transfer: so ends an answer too long.
    static size_t OnBody(char* bytes, size_t size, size_t count, void* data) {
        auto* self = static_cast<CurlTransfer*>(data);
        return self->answer_.AddContent(std::string_view(bytes, size * count)) ? size * count : 0;
    }
    static size_t OnHeader(char* bytes, size_t size, size_t count, void* data) {
        auto* self = static_cast<CurlTransfer*>(data);
        return self->answer_.AddHeaderLine(std::string_view(bytes, size * count)) ? size * count
                                                                                 : 0;
    }

    std::shared_ptr<CurlMulti> multi_;
    CURL* easy_;
    bool running_ = false;
    // Counts the posts: an event knows which one it belongs to.
    uint64_t serial_ = 0;
    std::string form_;
    std::string url_;
    std::string userAgent_;
    HttpLimits limits_;
    HttpAnswer answer_{HttpLimits().maxAnswerBytes};
    // The progress last noted.
    curl_off_t sent_ = 0;
    curl_off_t total_ = 0;
    curl_off_t received_ = 0;
    std::deque<HttpEvent> events_;
};

namespace {
// Every live socket's transfer, oldest first.
std::vector<std::weak_ptr<CurlTransfer>> gTransfers;

std::shared_ptr<HttpTransfer> NewTransfer(HttpSocket* socket) {
    auto transfer = std::make_shared<CurlTransfer>(socket);
    gTransfers.push_back(transfer);
    return transfer;
}

void StepTransfers() {
    const std::shared_ptr<CurlMulti> multi = gMulti.lock();
    if (!multi) {
        return;
    }
    if (multi->transfers > 0) {
        int running = 0;
        curl_multi_perform(multi->handle, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi->handle, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message goes with its handle: read it first.
            const CURLcode result = message->data.result;
            CurlTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (transfer != nullptr) {
                transfer->Finish(result);
            }
        }
    }
    // Held for the raising: a handler may destroy sockets, its own included.
    std::vector<std::shared_ptr<CurlTransfer>> live;
    for (const auto& weak : gTransfers) {
        if (auto transfer = weak.lock()) {
            live.push_back(std::move(transfer));
        }
    }
    for (const auto& transfer : live) {
        while (transfer->RaiseNext()) {
        }
    }
}

bool WaitForTransfers(double waitMs) {
    const std::shared_ptr<CurlMulti> multi = gMulti.lock();
    if (!multi || multi->transfers == 0) {
        return false;
    }
    const int wholeMs = toInt(waitMs);
    if (wholeMs > 0) {
        curl_multi_poll(multi->handle, nullptr, 0, wholeMs, nullptr);
    } else if (waitMs > 0) {
        // Less than libcurl can wait for.
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs));
    }
    return true;
}

}  // namespace

void CurlTransfer::Forget() {
    owner = nullptr;
    Stop();
    std::erase_if(gTransfers, [this](const std::weak_ptr<CurlTransfer>& t) {
        return t.expired() || t.lock().get() == this;
    });
}

}  // namespace platform

// The HTTP module's entry point: its table of functions.
const platform::HttpModule* sortomatica_http_module() {
    static const platform::HttpModule table{
        &platform::NewTransfer,
        &platform::StepTransfers,
        &platform::WaitForTransfers,
    };
    return &table;
}
