/*
 * Compares the XML that appendXmlAnswer writes straight from an Answer with the XML made by
 * copying the same fields into an SfsObject and letting ExtensionAnswer write that. The second
 * path is the reference, so no expected text is spelled out. The answers are picked for trouble:
 * extreme numbers, markup, control bytes and empty names.
 */
#include "server/app/AnswerXml.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"

namespace {

using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::SfsObject;
using server::ext::Answer;

/** The answer as a record, written by the protocol's own writer: what the direct writer must match. */
std::string throughRecord(const Answer& answer, int fromRoom) {
  SfsObject record;
  for (const auto& [name, value] : answer.fields())
    std::visit([&](const auto& v) { record.set(name, SfsObject::Value(v)); }, value);
  return ExtensionAnswer::toXml(record, fromRoom);
}

TEST(AnswerXmlTest, WritesWhatTheRecordWriterWrites) {
  Answer hand("getSecondHand");
  // This is 2^53 + 1, the first whole number a double cannot hold: a writer that went through
  // double would print 9007199254740992.
  hand.number("_idPartida", 9'007'199'254'740'993)
      .text("_resultXML", "<hand><cards><card>3</card></cards></hand>")
      .json("_user", nlohmann::json{{"fichas", 120}, {"nombre", "Ana \"la\" <reina> & 'co'"}})
      .flag("ok", true)
      .flag("no", false)
      .null("nada")
      .number("negative", std::numeric_limits<std::int64_t>::min());
  // The sequence ]]> would end a CDATA section, so it is tried in a command, a field name and a
  // value.
  Answer odd("cmd]]>");
  odd.text("a]]>b", "x]]>y\x01\t\n\r\x1f")
      .real("half", 0.5)
      .real("third", 1.0 / 3)
      .real("nan", std::numeric_limits<double>::quiet_NaN())
      .text("", "")
      .text("Zebra", "capital before small")
      .text("\xc3\xa1rbol", "\xe2\x82\xac");
  // Every byte the deciphering lets through, and the NUL too, between plain text.
  std::string everyByte = "plain ";
  for (int c = 0; c < 256; ++c) everyByte += {static_cast<char>(c), 'x'};
  Answer bytes("bytes");
  bytes.text("every", everyByte).text("entities", "\"\"&&<<>>''").text("last", "ends in a control\x02");
  const Answer refused = Answer::error("getFirstHand", 6, "fail");
  for (const Answer* answer : {&std::as_const(hand), &std::as_const(odd), &std::as_const(bytes), &refused}) {
    for (int room : {-1, 0, 7}) {
      // The writer must append: text already in the buffer has to survive in front of the answer.
      std::string written = "kept";
      server::app::appendXmlAnswer(written, *answer, room);
      EXPECT_EQ(written, "kept" + throughRecord(*answer, room)) << answer->command() << " from room " << room;
    }
  }
}

}  // namespace
