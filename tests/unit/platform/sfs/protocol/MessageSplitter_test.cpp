/*
 * Feeds byte chunks into a splitter that gathers them until a NUL closes a message, then takes the
 * finished messages out in order. Once a message exceeds the limit, the splitter stays failed
 * until reset. The frame function is the sending side, which adds the closing NUL.
 */
#include "platform/sfs/protocol/MessageSplitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::sfs::protocol::MessageSplitter;

namespace {

std::vector<std::string> drain(MessageSplitter& s) {
  std::vector<std::string> out;
  while (s.hasMessage()) out.push_back(s.pop());
  return out;
}

}  // namespace

TEST(MessageSplitter, HandsOutOnlyWholeMessagesWhateverTheChunking) {
  // The length 13 is explicit because a plain C string would stop at the first NUL. Two NULs in a
  // row produce the empty message.
  const std::string stream = std::string("<a/>\0\0%xt%b%\0", 13) + "ñ€" + std::string("\0", 1);
  const std::vector<std::string> expected{"<a/>", "", "%xt%b%", "ñ€"};
  // Every split point, including inside the multi-byte characters.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    MessageSplitter s;
    ASSERT_TRUE(s.feed(std::string_view(stream).substr(0, cut)).ok());
    std::vector<std::string> got = drain(s);
    ASSERT_TRUE(s.feed(std::string_view(stream).substr(cut)).ok());
    for (auto& m : drain(s)) got.push_back(m);
    EXPECT_EQ(got, expected) << "cut at " << cut;
  }
}

TEST(MessageSplitter, OversizedMessageIsAnErrorAndStopsTheSplitter) {
  MessageSplitter s(8);
  ASSERT_TRUE(s.feed(std::string("12345678\0", 9)).ok());  // exactly the limit
  EXPECT_EQ(s.pop(), "12345678");
  ASSERT_TRUE(s.feed("1234").ok());
  // 4 bytes pending plus 5 more make 9, over the limit of 8.
  EXPECT_FALSE(s.feed("56789").ok());  // grows past the limit before any NUL
  EXPECT_TRUE(s.failed());
  EXPECT_FALSE(s.feed(std::string("a\0", 2)).ok());
  EXPECT_FALSE(s.hasMessage());
  s.reset();
  EXPECT_TRUE(s.feed(std::string("ok\0", 3)).ok());
  EXPECT_EQ(s.pop(), "ok");
}

TEST(MessageSplitter, FrameAppendsOneNulAndRefusesEmbeddedNuls) {
  EXPECT_EQ(*MessageSplitter::frame("<x/>"), std::string("<x/>\0", 5));
  EXPECT_FALSE(MessageSplitter::frame(std::string("a\0b", 3)).ok());
}
