/*
 * Reads typed values out of a record built from JSON, where a number may also arrive as text.
 * Integer reads give no value when the content is not a whole number in range. Text reads turn
 * other types into text and fall back to a default for null or absent fields.
 */
#include "platform/sfs/protocol/SfsObject.hpp"

#include <gtest/gtest.h>

using platform::sfs::protocol::SfsObject;
using Value = SfsObject::Value;

TEST(SfsObject, ReadsNumbersLenientlyFromNumbersAndTexts) {
  SfsObject o(Value::parse(R"({"i":123,"neg":-5,"f":2.0,"frac":2.5,"t":"1700000000123","tneg":"-1",
    "tfloat":"7.0","bad":"12a","big":1e300,"u":18446744073709551615,"b":true,"n":null})"));
  EXPECT_EQ(o.getInteger("i"), 123);
  EXPECT_EQ(o.getInteger("neg"), -5);
  EXPECT_EQ(o.getInteger("f"), 2);
  EXPECT_EQ(o.getInteger("frac"), std::nullopt);
  EXPECT_EQ(o.getInteger("t"), 1700000000123);  // a server time beyond 32 bits
  EXPECT_EQ(o.getInt("t"), std::nullopt);
  EXPECT_EQ(o.getInt("tneg"), -1);
  EXPECT_EQ(o.getInteger("tfloat"), 7);
  // "12a" has a tail that is not numeric, 1e300 and 18446744073709551615 exceed a signed 64-bit
  // integer, and booleans and null do not count as numbers.
  for (const char* k : {"bad", "big", "u", "b", "n", "absent"}) EXPECT_EQ(o.getInteger(k), std::nullopt) << k;
  EXPECT_EQ(o.getNumber("frac"), 2.5);
  EXPECT_EQ(o.getNumber("tfloat"), 7.0);
}

TEST(SfsObject, TextOfEveryType) {
  SfsObject o(Value::parse(R"({"s":"hola","i":42,"f":2.5,"w":3.0,"b":false,"n":null,"o":{"a":1},"a":[1,"x"]})"));
  EXPECT_EQ(o.getText("s"), "hola");
  EXPECT_EQ(o.getText("i"), "42");
  EXPECT_EQ(o.getText("f"), "2.5");
  EXPECT_EQ(o.getText("w"), "3");
  EXPECT_EQ(o.getText("b"), "false");
  EXPECT_EQ(o.getText("n", "dflt"), "dflt");
  EXPECT_EQ(o.getText("absent", "dflt"), "dflt");
  EXPECT_EQ(Value::parse(o.getText("o")), Value::parse(R"({"a":1})"));
  EXPECT_EQ(o.getText("a"), R"([1,"x"])");
}

TEST(SfsObject, IsSetReadsAnErrorFlagAsTheServerMeansIt) {
  SfsObject o(Value::parse(R"({"e0":0,"e1":1,"es":"","et":"bad login","ez":"0","ef":"false","fb":false,
    "tb":true,"nl":null,"ob":{}})"));
  // The texts "", "0" and "false" count as unset, but another text such as "bad login" is set, and
  // so is an empty object.
  for (const char* k : {"e0", "es", "ez", "ef", "fb", "nl", "absent"}) EXPECT_FALSE(o.isSet(k)) << k;
  for (const char* k : {"e1", "et", "tb", "ob"}) EXPECT_TRUE(o.isSet(k)) << k;
}

TEST(SfsObject, OnlyAnObjectGivesFields) {
  // An array handed to the constructor leaves the record empty.
  EXPECT_TRUE(SfsObject(Value::array({1, 2})).empty());
  EXPECT_EQ(SfsObject().command(), "");
  EXPECT_EQ(SfsObject().set("_cmd", "joinRoom").command(), "joinRoom");
}
