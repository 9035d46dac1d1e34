// The cost of enciphering one request parameter and of decoding one extension answer.

#include <benchmark/benchmark.h>

#include <string>

#include "framework/crypto/QuentaCrypt.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"

using framework::crypto::QuentaCrypt;
using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::MessageDecoder;
using platform::sfs::protocol::SfsObject;

namespace {

// A key already held is kept, so this can run again each time the library calls the benchmark
// function to settle its iteration count.
void ensureKey() {
  if (!QuentaCrypt::hasKey()) (void)QuentaCrypt::setKey("8f3a1c5e7b9d02468ace13579bdf0246");
}

// A first-hand answer as the room extension sends it: a few numbers and a small XML document.
SfsObject handAnswer() {
  // Numbers are stored as integers and the rest as text, so both kinds of value are decoded. The
  // last field is markup itself, carried as text inside the message.
  SfsObject a;
  a.set("_cmd", "getFirstHand")
      .set("_idPartida", 123456)
      .set("cartas", "3,17,25,40,51")
      .set("premio", 0)
      .set("fichas", 15230)
      .set("_resultXML",
           "<mano><carta id='3'/><carta id='17'/><carta id='25'/><carta id='40'/><carta id='51'/></mano>");
  return a;
}

// A login answer: the user record, the unlocked stages and the bonus game as JSON texts.
SfsObject loginAnswer() {
  std::string stages = "[";
  // The comma goes before each entry but the first, which keeps the array valid JSON. The idSfs is
  // one above the stage's number: stage 1 gets 2 and stage 8 gets 9.
  for (int i = 1; i <= 8; ++i)
    stages += std::string(i > 1 ? "," : "") + R"({"stage":{"idStage":)" + std::to_string(i) +
              R"(,"nombre":"Las Vegas","extensionName":"VIDEO_POKER_)" + std::to_string(i) + R"(","idSfs":)" +
              std::to_string(i + 1) + R"(,"fase":{"idFase":1,"nombre":"América"}},"fechaUltimoAcceso":0})";
  stages += "]";
  SfsObject a;
  // Several fields are JSON documents held as plain strings. In the JSON form their quotes have to
  // be escaped, which the decoder must undo, so this answer weighs on text handling more than the
  // hand's does.
  a.set("_cmd", "loginReturn")
      .set(
          "user",
          R"({"id":17,"idFacebook":"","userPerfil":{"nombre":"Invitado","email":""},"userStateData":{"fichas":1000,"nivelExperiencia":{"nivel":1}}})")
      .set("serverDateTime", "1700000000123")
      .set("unlockedStages", stages)
      .set("bonusGame", R"({"type":"BonusTimeGame_Slot","data":{"coste":[10,20,50]}})")
      .set("activeRankingPromo", R"({"type":"1","amount":500,"rankValueUnit":"CREDITS","dueDate":1700000000000})")
      .set("costesPorTrayecto", "[0,100,200,300,400,500,600,700]");
  return a;
}

// The key is set before the loop, leaving only the enciphering of a 12-character command name in
// the timing.
void BM_QuentaCryptEncodeShort(benchmark::State& state) {
  ensureKey();
  const std::string text = "getFirstHand";
  for (auto _ : state) benchmark::DoNotOptimize(QuentaCrypt::encode(text));
}
BENCHMARK(BM_QuentaCryptEncodeShort);

// The message is built by the caller before the loop starts, so encoding it is not timed.
void decode(benchmark::State& state, const std::string& message) {
  for (auto _ : state) benchmark::DoNotOptimize(MessageDecoder::decodeFromServer(message));
  // Lets the library report bytes per second, comparable across messages of different length: 1000
  // passes over a 500-byte message count as 500,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}

// The same answer is measured in both encodings, so the XML and JSON figures differ by format and
// not by content. The temporary string lives until decode returns.
void BM_DecodeHandAnswerXml(benchmark::State& state) { decode(state, ExtensionAnswer::toXml(handAnswer(), 2)); }
void BM_DecodeHandAnswerJson(benchmark::State& state) { decode(state, ExtensionAnswer::toJson(handAnswer(), 2)); }
void BM_DecodeLoginAnswerXml(benchmark::State& state) { decode(state, ExtensionAnswer::toXml(loginAnswer(), -1)); }
void BM_DecodeLoginAnswerJson(benchmark::State& state) { decode(state, ExtensionAnswer::toJson(loginAnswer(), -1)); }
BENCHMARK(BM_DecodeHandAnswerXml);
BENCHMARK(BM_DecodeHandAnswerJson);
BENCHMARK(BM_DecodeLoginAnswerXml);
BENCHMARK(BM_DecodeLoginAnswerJson);

}  // namespace
