/*
 * Collects a server's answer within a byte limit. Every header line and content piece first passes
 * Take, which counts it against the limit and latches the too-large state, so once one piece is
 * refused all later ones are too. A status line resets the kept headers, content builds up for
 * TakeNewContent to report bit by bit, and Finish hands the result over before Clear empties
 * everything.
 */
#include "platform/net/HttpAnswer.h"

namespace platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool HttpAnswer::Take(size_t bytes) {
    // With a limit of 100 and 90 taken, 10 more bytes fit but 11 do not.
    if (tooLarge_ || bytes > static_cast<uint64_t>(limit_ - size_)) {
        tooLarge_ = true;
        return false;
    }
    size_ += static_cast<int64_t>(bytes);
    return true;
}

int HttpAnswer::ParseStatusLine(std::string_view line) {
    constexpr std::string_view kStart = "HTTP/";
    if (line.substr(0, kStart.size()) != kStart) {
        return 0;
    }
    size_t at = kStart.size();
    while (at < line.size() && !IsBlank(line[at])) {
        ++at;
    }
    const size_t blanks = at;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // Rejects a missing version ("HTTP/ 200"), no blank after the version, or fewer than three
    // characters left for the digits.
    if (blanks == kStart.size() || at == blanks || line.size() - at < 3) {
        return 0;
    }
    const std::string_view digits = line.substr(at, 3);
    for (const char c : digits) {
        if (!IsDigit(c)) {
            return 0;
        }
    }
    // The three digits must end the line or be followed by a blank: "HTTP/1.1 200 OK" gives 200,
    // while "HTTP/1.1 2000" gives 0.
    if (line.size() > at + 3 && !IsBlank(line[at + 3])) {
        return 0;
    }
    return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

bool HttpAnswer::AddHeaderLine(std::string_view line) {
    // Passing the header cap marks the answer too large first, so Take below refuses this line.
    if (int64_t(line.size()) > kMostHeaderBytes - headerSize_) {
        tooLarge_ = true;
    }
    if (!Take(line.size())) {
        return false;
    }
    headerSize_ += int64_t(line.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    // A new status line drops an interim answer's headers, but their bytes stay counted against
    // both limits.
    if (line.substr(0, 5) == "HTTP/") {
        status_ = ParseStatusLine(line);
        headers_.clear();
        return true;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        // The blank line at the end of the headers, or a line that is no
        // header: nothing to keep.
        return true;
    }
    size_t value = colon + 1;
    while (value < line.size() && IsBlank(line[value])) {
        ++value;
    }
    // Leading blanks of the value are dropped, while the name and the end of the value are kept as
    // sent.
    headers_.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(value)));
    return true;
}

bool HttpAnswer::AddContent(std::string_view bytes) {
    if (!Take(bytes.size())) {
        return false;
    }
    content_.append(bytes);
    return true;
}

std::string HttpAnswer::TakeNewContent() {
    // reported_ marks how much content has already been handed out.
    std::string fresh = content_.substr(reported_);
    reported_ = content_.size();
    return fresh;
}

HttpAnswer::Ending HttpAnswer::Finish(int result) {
    Ending ending;
    // Too large wins over whatever result the network reported for the cut.
    if (tooLarge_) {
        ending.code = kErrorTooLarge;
    } else if (result != 0) {
        ending.code = result;
    } else {
        ending.page = true;
        ending.code = status_;
        ending.headers = std::move(headers_);
        ending.content = std::move(content_);
    }
    Clear();
    return ending;
}

void HttpAnswer::Clear() {
    // Swapping with empty containers gives the memory back, which clearing alone would keep.
    HttpHeaders().swap(headers_);
    std::string().swap(content_);
    reported_ = 0;
    size_ = 0;
    headerSize_ = 0;
    status_ = 0;
    tooLarge_ = false;
}

}  // namespace platform
