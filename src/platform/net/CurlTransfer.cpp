// Form posts over libcurl, each on a worker thread of its own: the HTTP
// module (see DesktopModules).
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/HttpTransfer.h"
#include "platform/system/DesktopModules.h"

namespace platform {

namespace {

// libcurl is set up once in the program's life, when the first socket is
// made: on the main thread before the first worker starts, as its set-up is
// not for two threads at once.
void StartCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

// The bytes percent-encoded as libcurl does it: every byte but letters,
// digits and "-._~". It works byte by byte, so long texts go in pieces.
std::string Escape(const std::string& text) {
    constexpr size_t kPiece = 1 << 16;
    std::string escaped;
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const size_t length = std::min(kPiece, text.size() - at);
        char* piece = curl_easy_escape(nullptr, text.data() + at, static_cast<int>(length));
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
    // Bytes sent and left, or received and announced.
    int64_t first = 0;
    int64_t second = 0;
    // The address, the new data or the content.
    std::string text;
    HttpHeaders headers;
    // The HTTP status or the error code.
    int code = 0;
};

// What one post needs to go out, fixed when it is posted.
struct HttpRequest {
    std::string url;
    std::string form;
    std::string userAgent;
    std::string authorities;
    HttpLimits limits;
};

// One post on its worker thread. Everything libcurl does happens there, and
// its callbacks only note things down; the worker and the main thread share
// nothing but the events handed over and the word to stop, both under the
// lock.
class HttpJob {
public:
    explicit HttpJob(HttpRequest request)
        : request_(std::move(request)), answer_(request_.limits.maxAnswerBytes) {}

    // The worker: the whole transfer, then the last event (the page or the
    // error), unless it was told to stop first.
    void Run() {
        CURL* easy = curl_easy_init();
        CURLM* multi = curl_multi_init();
        CURLcode result = easy != nullptr && multi != nullptr ? Configure(easy) : CURLE_FAILED_INIT;
        if (result == CURLE_OK && curl_multi_add_handle(multi, easy) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
        }
        if (result == CURLE_OK) {
            {
                const std::lock_guard<std::mutex> hold(lock_);
                multi_ = multi;
            }
            result = Transfer(multi);
            {
                const std::lock_guard<std::mutex> hold(lock_);
                multi_ = nullptr;
            }
            curl_multi_remove_handle(multi, easy);
        }
        // The connection closes here, and what libcurl held goes.
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        if (!Stopped()) {
            HttpAnswer::Ending ending = answer_.Finish(static_cast<int>(result));
            Queue({ending.page ? HttpEvent::Kind::PageReceived : HttpEvent::Kind::Error, 0, 0,
                   std::move(ending.content), std::move(ending.headers), ending.code});
        }
        answer_.Clear();
        const std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
    }

    // Tells the worker to stop as soon as it can; nothing of this post is
    // raised afterwards. Any thread.
    void Stop() {
        const std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
        events_.clear();
        if (multi_ != nullptr) {
            curl_multi_wakeup(multi_);
        }
    }

    // The events handed over since the last call, oldest first.
    std::deque<HttpEvent> TakeEvents() {
        std::deque<HttpEvent> taken;
        const std::lock_guard<std::mutex> hold(lock_);
        taken.swap(events_);
        return taken;
    }

    bool Done() {
        const std::lock_guard<std::mutex> hold(lock_);
        return done_;
    }

private:
    bool Stopped() {
        const std::lock_guard<std::mutex> hold(lock_);
        return stopped_;
    }

    void Queue(HttpEvent event) {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!stopped_) {
            events_.push_back(std::move(event));
        }
    }

    // Runs the transfer until libcurl says it is over or the worker is told
    // to stop; a stop wakes the wait at once.
    CURLcode Transfer(CURLM* multi) {
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    return message->data.result;
                }
            }
            if (Stopped()) {
                return CURLE_ABORTED_BY_CALLBACK;
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    CURLcode Configure(CURL* easy) {
        CURLcode result = CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            if (result == CURLE_OK) {
                result = curl_easy_setopt(easy, option, value);
            }
        };
        const HttpLimits& limits = request_.limits;
        set(CURLOPT_URL, request_.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
        set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits.lowSpeedBytes));
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedSeconds));
        // An answer that says it is too long is refused before it comes.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));
        set(CURLOPT_FORBID_REUSE, 1L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request_.authorities.empty()) {
            set(CURLOPT_CAINFO, request_.authorities.c_str());
        }
        if (!request_.userAgent.empty()) {
            set(CURLOPT_USERAGENT, request_.userAgent.c_str());
        }
        // The form's type, said plainly, and no "Expect: 100-continue": the
        // body goes out with the request instead of waiting for a go-ahead
        // that many servers never send.
        headers_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        headers_ = curl_slist_append(headers_, "Expect:");
        set(CURLOPT_HTTPHEADER, headers_);
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.form.size()));
        set(CURLOPT_POSTFIELDS, request_.form.c_str());
        set(CURLOPT_PREREQFUNCTION, &HttpJob::OnPrerequest);
        set(CURLOPT_PREREQDATA, static_cast<void*>(this));
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &HttpJob::OnProgress);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
        set(CURLOPT_WRITEFUNCTION, &HttpJob::OnBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(this));
        set(CURLOPT_HEADERFUNCTION, &HttpJob::OnHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(this));
        return result;
    }

    static int OnPrerequest(void* data, char* serverAddress, char* /*localAddress*/,
                            int /*serverPort*/, int /*localPort*/) {
        auto* self = static_cast<HttpJob*>(data);
        self->Queue({HttpEvent::Kind::Connected,
                     0,
                     0,
                     serverAddress != nullptr ? serverAddress : "",
                     {},
                     0});
        return CURL_PREREQFUNC_OK;
    }

    // Progress as it moves; a worker told to stop ends the transfer here too.
    static int OnProgress(void* data, curl_off_t downloadTotal, curl_off_t downloaded,
                          curl_off_t uploadTotal, curl_off_t uploaded) {
        auto* self = static_cast<HttpJob*>(data);
        if (uploaded != self->sent_ || uploadTotal != self->total_) {
            self->sent_ = uploaded;
            self->total_ = uploadTotal;
            self->Queue({HttpEvent::Kind::SendProgress,
                         uploaded,
                         std::max<curl_off_t>(0, uploadTotal - uploaded),
                         "",
                         {},
                         0});
        }
        if (downloaded != self->received_) {
            self->received_ = downloaded;
            self->Queue({HttpEvent::Kind::ReceiveProgress,
                         downloaded,
                         downloadTotal,
                         self->answer_.TakeNewContent(),
                         {},
                         0});
        }
        return self->Stopped() ? 1 : 0;
    }

    // A piece of the content, or one header line. Taking less than was
    // given makes libcurl end the transfer: so ends an answer too long.
    static size_t OnBody(char* bytes, size_t size, size_t count, void* data) {
        auto* self = static_cast<HttpJob*>(data);
        return self->answer_.AddContent(std::string_view(bytes, size * count)) ? size * count : 0;
    }
    static size_t OnHeader(char* bytes, size_t size, size_t count, void* data) {
        auto* self = static_cast<HttpJob*>(data);
        return self->answer_.AddHeaderLine(std::string_view(bytes, size * count)) ? size * count
                                                                                  : 0;
    }

public:
    ~HttpJob() { curl_slist_free_all(headers_); }
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

private:
    // The worker's own.
    const HttpRequest request_;
    HttpAnswer answer_;
    curl_slist* headers_ = nullptr;
    curl_off_t sent_ = 0;
    curl_off_t total_ = 0;
    curl_off_t received_ = 0;

    // Shared, under the lock.
    std::mutex lock_;
    std::deque<HttpEvent> events_;
    bool stopped_ = false;
    bool done_ = false;
    CURLM* multi_ = nullptr;
};

namespace {

// A worker thread and its post.
struct Worker {
    std::shared_ptr<HttpJob> job;
    std::thread thread;
};

// The workers that have not been waited for, oldest first. Those whose post
// is done are waited for on the loop's turn (at once, as they have ended),
// the rest when the program ends.
struct Workers {
    std::vector<Worker> list;

    void Reap(bool all) {
        for (auto it = list.begin(); it != list.end();) {
            if (all) {
                it->job->Stop();
            }
            if (all || it->job->Done()) {
                it->thread.join();
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    ~Workers() { Reap(true); }
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

// A socket's transfer as the main thread sees it: what the next post takes,
// the post under way, and its events waiting to be raised.
class CurlTransfer final : public HttpTransfer {
public:
    explicit CurlTransfer(HttpSocket* socket) : owner(socket) {}
    ~CurlTransfer() override { Stop(); }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    void SetForm(const std::vector<std::pair<std::string, std::string>>& fields) override {
        form_.clear();
        for (const auto& [name, value] : fields) {
            if (!form_.empty()) {
                form_ += '&';
            }
            form_ += Escape(name);
            form_ += '=';
            form_ += Escape(value);
        }
    }

    void SetLimits(const HttpLimits& limits) override { limits_ = limits; }
    void SetUserAgent(const std::string& agent) override { userAgent_ = agent; }
    const HttpLimits& Limits() const override { return limits_; }

    void Start(const std::string& url) override {
        Stop();
        url_ = url;
        job_ = std::make_shared<HttpJob>(
            HttpRequest{url, form_, userAgent_, AuthoritiesFile(), limits_});
        TheWorkers().list.push_back({job_, std::thread([job = job_] { job->Run(); })});
    }

    // Tells the post under way to stop (its worker closes the connection
    // and ends by itself) and forgets its events.
    void Stop() override {
        if (job_) {
            job_->Stop();
            job_.reset();
        }
        events_.clear();
    }

    // Takes what the worker handed over since the last turn. The post is
    // over once its last event is among them.
    void Collect() {
        if (!job_) {
            return;
        }
        for (HttpEvent& event : job_->TakeEvents()) {
            const bool last =
                event.kind == HttpEvent::Kind::PageReceived || event.kind == HttpEvent::Kind::Error;
            events_.push_back(std::move(event));
            if (last) {
                job_.reset();
                break;
            }
        }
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
                    const std::shared_ptr<HttpJob> job = job_;
                    if (handler(event.first, event.second) && owner != nullptr && job &&
                        job_ == job) {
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

    // A post is under way, or its last event has not been raised yet.
    bool Running() const override {
        if (job_) {
            return true;
        }
        return std::any_of(events_.begin(), events_.end(), [](const HttpEvent& event) {
            return event.kind == HttpEvent::Kind::PageReceived ||
                   event.kind == HttpEvent::Kind::Error;
        });
    }

    const std::string& Address() const override { return address; }
    void Forget() override;

    // The socket, or nullptr once it is gone.
    HttpSocket* owner;
    std::string address;

private:
    std::shared_ptr<HttpJob> job_;
    std::string form_;
    std::string url_;
    std::string userAgent_;
    HttpLimits limits_;
    std::deque<HttpEvent> events_;
};

namespace {
// Every live socket's transfer, oldest first.
std::vector<std::weak_ptr<CurlTransfer>> gTransfers;

std::shared_ptr<HttpTransfer> NewTransfer(HttpSocket* socket) {
    StartCurl();
    auto transfer = std::make_shared<CurlTransfer>(socket);
    gTransfers.push_back(transfer);
    return transfer;
}

void StepTransfers() {
    TheWorkers().Reap(false);
    // Held for the raising: a handler may destroy sockets, its own included.
    std::vector<std::shared_ptr<CurlTransfer>> live;
    for (const auto& weak : gTransfers) {
        if (auto transfer = weak.lock()) {
            live.push_back(std::move(transfer));
        }
    }
    for (const auto& transfer : live) {
        transfer->Collect();
        while (transfer->RaiseNext()) {
        }
    }
}

void EndTransfers() {
    TheWorkers().Reap(true);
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
        &platform::EndTransfers,
    };
    return &table;
}
