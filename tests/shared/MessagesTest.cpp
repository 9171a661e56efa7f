/*
 * Checks that a template's first %s, and no later one, takes the argument byte for byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/Messages.h"

namespace vintrel {
namespace {

using namespace std::string_literals;

TEST(MessagesFormat, ReplacesTheFirstPlaceholderByteForByte)
{
    EXPECT_EQ(msg::Format(msg::kCannotOpenFile, "C:\\a b\\x.txt"), "ファイル C:\\a b\\x.txt は開けません");
    EXPECT_EQ(msg::Format(msg::kNotANumber, ""), "'' は数値ではありません");
    EXPECT_EQ(msg::Format("%s-%s", "a"), "a-%s");
    EXPECT_EQ(msg::Format("%s", "%s%s"), "%s%s");
    // The s suffix keeps the NUL as one of three bytes.
    EXPECT_EQ(msg::Format("%s", "a\0b"s), "a\0b"s);
    EXPECT_EQ(msg::Format(msg::kStreamWriteError, "x"), "ストリームへの書き込みエラー");
}

}  // namespace
}  // namespace vintrel
