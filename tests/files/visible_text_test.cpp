// Text from a file as it may reach the terminal: whatever a terminal acts on
// is shown as an escape; letters of any language are shown as they are.
#include "VisibleText.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::string_literals;

namespace {

struct Shown {
    const char* what;
    // A std::string and not a plain pointer, so that a text can hold a zero byte; the s suffix in
    // the table keeps what follows that byte.
    std::string text;
    std::string shown;
};

const Shown cases[] = {
    {"plain text", "0.1.0 (a build of mine)", "0.1.0 (a build of mine)"},
    {"letters of other languages", "Grüße, 日本, 🔥", "Grüße, 日本, 🔥"},
    {"a backslash stays one", "C:\\games", "C:\\games"},
    {"a colour change", "\x1b[31mred", "\\x1b[31mred"},
    {"a window title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
    {"line breaks and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
    {"a zero byte and delete", "a\0b\x7f"s, "a\\x00b\\x7f"},
    {"bytes that are no UTF-8", "\xff\xfe", "\\xff\\xfe"},
    {"a sequence cut short", "ok\xe2\x80", "ok\\xe2\\x80"},
    {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"a lone surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"past the last code point", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"a C1 control sequence introducer", "\xc2\x9b" "2J", "\\u009b2J"},
    {"text turned around", "abc\xe2\x80\xae" "cba", "abc\\u202ecba"},
    {"an isolate", "\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},
    {"a line separator", "one\xe2\x80\xa8two", "one\\u2028two"},
};

class VisibleText : public testing::TestWithParam<Shown> {};

} // namespace

TEST_P(VisibleText, ShowsWhatATerminalWouldActOnAsEscapes)
{
    // The instances are only numbered, so the message names the case that failed.
    EXPECT_EQ(visibleText(GetParam().text), GetParam().shown) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Texts, VisibleText, testing::ValuesIn(cases));
