#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The header lines of an answer, name and value, in the order they came.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// A server's answer to a post as it comes in, piece by piece: its status
// line, its header lines and its content. It keeps no more than its limit:
// once the header lines and the content together pass it, it takes nothing
// more and says so, and the transfer is to be ended as failed. A server
// can send anything here; nothing it sends is trusted.
class HttpAnswer {
public:
    // The error of an answer that passed its limit (libcurl's number for a
    // file too large).
    static constexpr int kErrorTooLarge = 63;
    // The most the header lines of an answer may hold, whatever the limit:
    // a server that sends header lines without end is cut off here, well
    // before libcurl's own bound, and its answer counts as too large.
    static constexpr int64_t kMostHeaderBytes = 64 * 1024;

    // How a transfer ended, as its last event tells it: the page, with its
    // status, header lines and content, or an error code.
    struct Ending {
        bool page = false;
        int code = 0;
        HttpHeaders headers;
        std::string content;
    };

    explicit HttpAnswer(int64_t limit) : limit_(limit) {}

    // One header line as the network hands it over, line end included. A
    // status line ("HTTP/1.1 200 OK") starts a new answer: an interim one
    // (100 Continue) may come before the last. False once the answer is too
    // large, the header lines alone past kMostHeaderBytes included.
    bool AddHeaderLine(std::string_view line);
    // A piece of the content. False once the answer is too large; the piece
    // that makes it so is not kept.
    bool AddContent(std::string_view bytes);

    // The answer passed its limit.
    bool TooLarge() const { return tooLarge_; }
    // The status of the last status line: its three digits, or 0 when none
    // came or it had none.
    int Status() const { return status_; }
    const HttpHeaders& Headers() const { return headers_; }
    const std::string& Content() const { return content_; }
    // Header lines and content taken so far, every answer counted.
    int64_t Size() const { return size_; }
    // The content that came since the last call.
    std::string TakeNewContent();

    // The transfer is over with the network's result (0: it came whole):
    // the page, unless the answer passed its limit (kErrorTooLarge, however
    // the network saw the cut) or the result is an error. The answer is
    // handed over and left empty.
    Ending Finish(int result);
    // Forgets everything and gives the memory back, for the next answer.
    void Clear();

    // The status in a status line, or 0 when the line is none: "HTTP/",
    // a version, blanks, then three digits standing alone.
    static int ParseStatusLine(std::string_view line);

private:
    // Counts bytes against the limit; False (and too large for good) when
    // they do not fit.
    bool Take(size_t bytes);

    int64_t limit_;
    int64_t size_ = 0;
    int64_t headerSize_ = 0;
    bool tooLarge_ = false;
    int status_ = 0;
    HttpHeaders headers_;
    std::string content_;
    size_t reported_ = 0;
};

}  // namespace platform
