// A server's answer as the socket takes it in: the status line, the header
// lines, and the limit on what is kept.
#include "platform/net/HttpAnswer.h"

#include <gtest/gtest.h>

#include <string>

using platform::HttpAnswer;
using platform::HttpHeaders;

TEST(HttpAnswerTest, StatusLinesGiveTheirThreeDigitsOrNothing) {
    const struct {
        const char* line;
        int status;
    } cases[] = {
        {"HTTP/1.1 200 OK", 200},
        {"HTTP/2 404", 404},
        {"HTTP/1.0 500 Internal Server Error", 500},
        {"HTTP/1.1 \t 301 Moved", 301},
        {"HTTP/1.1 099", 99},
        {"HTTP/1.1 20", 0},
        {"HTTP/1.1 2000 Big", 0},
        {"HTTP/1.1 20x OK", 0},
        {"HTTP/1.1200 OK", 0},
        {"HTTP/ 200", 0},
        {"HTTPS/1.1 200 OK", 0},
        {"http/1.1 200 OK", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpAnswer::ParseStatusLine(c.line), c.status) << '"' << c.line << '"';
    }
}

TEST(HttpAnswerTest, TheLastAnswersStatusAndHeadersAreKept) {
    HttpAnswer answer(4096);
    for (const char* line :
         {"HTTP/1.1 100 Continue\r\n", "X-Early: 1\r\n", "\r\n", "HTTP/1.1 201 Created\r\n",
          "X-Report:  17 \r\n", "Odd line without a colon\r\n", "Empty:\r\n", "\r\n"}) {
        ASSERT_TRUE(answer.AddHeaderLine(line));
    }
    EXPECT_EQ(answer.Status(), 201);
    EXPECT_EQ(answer.Headers(), (HttpHeaders{{"X-Report", "17 "}, {"Empty", ""}}));
    ASSERT_TRUE(answer.AddContent("Thanks"));
    ASSERT_TRUE(answer.AddContent(", here."));
    EXPECT_EQ(answer.TakeNewContent(), "Thanks, here.");
    EXPECT_EQ(answer.TakeNewContent(), "");

    // Whole, it is the page; a network error makes it none.
    const HttpAnswer::Ending page = answer.Finish(0);
    EXPECT_TRUE(page.page);
    EXPECT_EQ(page.code, 201);
    EXPECT_EQ(page.headers, (HttpHeaders{{"X-Report", "17 "}, {"Empty", ""}}));
    EXPECT_EQ(page.content, "Thanks, here.");
    EXPECT_EQ(answer.Size(), 0);
    EXPECT_TRUE(answer.Content().empty());
    answer.AddHeaderLine("HTTP/1.1 200 OK\r\n");
    const HttpAnswer::Ending broken = answer.Finish(56);
    EXPECT_FALSE(broken.page);
    EXPECT_EQ(broken.code, 56);
}

// Header lines and content count against one limit; the piece that would
// pass it is refused, and so is everything after it.
TEST(HttpAnswerTest, NothingIsKeptPastTheLimit) {
    const std::string status = "HTTP/1.1 200 OK\r\n";
    HttpAnswer answer(int64_t(status.size()) + 10);
    ASSERT_TRUE(answer.AddHeaderLine(status));
    ASSERT_TRUE(answer.AddContent("0123456789"));
    EXPECT_FALSE(answer.TooLarge());
    EXPECT_EQ(answer.Size(), int64_t(status.size()) + 10);

    EXPECT_FALSE(answer.AddContent("x"));
    EXPECT_TRUE(answer.TooLarge());
    EXPECT_FALSE(answer.AddHeaderLine("\r\n"));
    EXPECT_FALSE(answer.AddContent(""));
    EXPECT_EQ(answer.Content(), "0123456789");

    // Cut off, it failed however the network saw the end.
    const HttpAnswer::Ending ending = answer.Finish(0);
    EXPECT_FALSE(ending.page);
    EXPECT_EQ(ending.code, HttpAnswer::kErrorTooLarge);
    EXPECT_TRUE(ending.content.empty());
    EXPECT_FALSE(answer.TooLarge());
    EXPECT_EQ(answer.Size(), 0);
    EXPECT_EQ(answer.Status(), 0);
    EXPECT_TRUE(answer.Content().empty());
    EXPECT_TRUE(answer.AddContent("fits again"));
}
