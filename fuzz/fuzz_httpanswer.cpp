// Feeds arbitrary bytes, as a server's answer, through the socket's answer
// handling and on to the report sender, without a network: the header lines
// (up to the first empty one) and then the content, in pieces as the
// network hands them over. The first byte sets the size of the pieces. The
// answer must never hold more than its limit, and the report sender's
// status line must say what the ending was.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/ErrorReporter.h"
#include "diagnostics/ReportSender.h"
#include "platform/Backends.h"
#include "platform/net/HttpAnswer.h"
#include "platform/net/HttpSocket.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libglib\nleak:libgobject\n";
}

namespace {

// Small, so that long answers are common.
constexpr int64_t kLimit = 4096;

ReportSender* gSender = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Backends::Install(platform::BackendChoice::Test());
    ErrorReporter::LoggingDisabled = true;
    // The sender reads its preferences from here: an empty folder of its own.
    char folder[] = "/tmp/fuzz-httpanswer-XXXXXX";
    if (::mkdtemp(folder) != nullptr) {
        ::setenv("XDG_CONFIG_HOME", folder, 1);
    }
    gSender = new ReportSender();
    gSender->AppName = "Sortomatica";
    gSender->Publisher = "Pellworks";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t piece = size_t(data[0]) + 1;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    platform::HttpAnswer answer(kLimit);
    // Header lines, each with its line end, up to and with the empty one.
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? end : end + 1);
        rest.remove_prefix(line.size());
        answer.AddHeaderLine(line);
        if (line == "\n" || line == "\r\n") {
            break;
        }
    }
    std::string received;
    while (!rest.empty()) {
        const std::string_view bytes = rest.substr(0, piece);
        rest.remove_prefix(bytes.size());
        if (!answer.AddContent(bytes)) {
            break;
        }
        received += answer.TakeNewContent();
    }
    if (answer.Size() > kLimit || int64_t(received.size()) > kLimit) {
        std::abort();  // more kept than the limit allows
    }
    const bool tooLarge = answer.TooLarge();
    const int status = answer.Status();
    if (status < 0 || status > 999) {
        std::abort();  // three digits at most
    }
    const platform::HttpAnswer::Ending ending = answer.Finish(0);
    if (ending.page == tooLarge || (ending.page && ending.content != received)) {
        std::abort();  // a page exactly when it fitted, with what came
    }

    ReportSender& sender = *gSender;
    sender.Status = 1;
    sender.SendStatus = 0;
    sender.Mailer_ReceiveProgress(int64_t(received.size()), 0, received);
    std::string expected;
    if (ending.page) {
        sender.Mailer_PageReceived("http://127.0.0.1/", ending.code, ending.headers,
                                   ending.content);
        const bool delivered = ending.code >= 200 && ending.code <= 299;
        expected =
            delivered ? ReportSender::ReportSentCaption() : "Error: " + std::to_string(ending.code);
        if (sender.SendStatus != (delivered ? 2 : 1)) {
            std::abort();
        }
    } else {
        sender.Mailer_Error(ending.code);
        expected = ReportSender::ErrorText(platform::HttpSocket::kErrorAnswerTooLarge);
        if (sender.SendStatus != 1) {
            std::abort();
        }
    }
    if (sender.sttext(0).Text() != expected) {
        std::abort();  // the status line says what the ending was
    }
    return 0;
}
