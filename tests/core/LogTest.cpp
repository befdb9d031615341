/*
 * Sends lines through the logger into a capturing sink and compares what arrives with the expected
 * escaped text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace {

// What a damaged file holds can reach a log line; it must arrive as text.
TEST(Log, ControlBytesAndBrokenUtf8AreEscapedButTextIsKept) {
    // The NUL case passes its length of 10, since a plain literal would end at the NUL.
    struct Case {
        std::string line, logged;
    } cases[] = {
        {"plain text stays", "plain text stays"},
        {"a save of \"Pla\x1b[2Jyer\"", "a save of \"Pla\\x1b[2Jyer\""},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"caf\xc3\xa9 and \xe2\x82\xac stay", "caf\xc3\xa9 and \xe2\x82\xac stay"},
        {"cut \xc3 and stray \xff\x80", "cut \\xc3 and stray \\xff\\x80"},
        {std::string("nul \0 byte", 10), "nul \\x00 byte"},
    };
    std::vector<std::string> got;
    eng::log::setSink([&](eng::LogLevel, std::string_view l) { got.emplace_back(l); });
    for (const Case& c : cases) eng::log::error(c.line);
    // The sink refers to the local vector, so it is removed before that goes.
    eng::log::setSink(nullptr);
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].logged);
}

}  // namespace
