// How long the asset library takes to read and check its files, and to make instances.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.hpp"

using platform::assets::AssetLibrary;

namespace {

// A library the size of the game's: `symbols` screens of 40 children each (texts, shapes, button
// instances, a keyframed child), over a few shared button symbols.
std::vector<AssetLibrary::SourceFile> syntheticLibrary(int symbols) {
  std::string xml = "<library>\n";
  // Four button symbols, Button0 to Button3, come before the screens. Both frames of each hold a
  // shape named bg in its own colour, while the label, given no frames attribute, is written once.
  for (int b = 0; b < 4; ++b)
    xml += "<symbol class=\"Button" + std::to_string(b) +
           "\" button=\"true\" frames=\"2\">"
           "<shape name=\"bg\" frames=\"1\"><rect width=\"160\" height=\"44\" radius=\"8\" fill=\"#224466\"/></shape>"
           "<shape name=\"bg\" frames=\"2\"><rect width=\"160\" height=\"44\" radius=\"8\" fill=\"#336699\"/></shape>"
           "<text name=\"label\" y=\"10\" width=\"160\" height=\"24\" size=\"18\" color=\"#FFFFFF\" align=\"center\"/>"
           "</symbol>\n";
  for (int s = 0; s < symbols; ++s) {
    xml += "<symbol class=\"Screen" + std::to_string(s) + "\" frames=\"20\" width=\"960\" height=\"640\">\n";
    xml += "<label name=\"in\" frame=\"1\"/><label name=\"out\" frame=\"10\"/>";
    xml += "<script frame=\"9\" action=\"stop\"/><script frame=\"20\" action=\"dispatch\" event=\"complete\"/>\n";
    // The kind of child follows c % 4, so the 40 children split into ten texts, ten shapes, ten
    // button instances and ten keyframed shapes.
    for (int c = 0; c < 40; ++c) {
      const std::string n = std::to_string(c);
      switch (c % 4) {
        case 0:
          // Here c is 0, 4, up to 36, so x runs from 0 to 720 and the last text ends at 920,
          // inside the 960 wide screen.
          xml += "<text name=\"txt" + n + "\" x=\"" + std::to_string(c * 20) +
                 "\" y=\"40\" width=\"200\" height=\"24\" size=\"16\">Text " + n + "</text>\n";
          break;
        case 1:
          xml += "<shape name=\"shape" + n + "\" x=\"10\" y=\"" + n +
                 "\"><rect width=\"100\" height=\"20\" fill=\"#102030\"/>"
                 "<circle x=\"50\" y=\"10\" radius=\"5\" fill=\"#FFFFFF\"/></shape>\n";
          break;
        case 2:
          // c % 3 keeps each reference within the buttons declared above: c = 2, 6 and 10 name
          // Button2, Button0 and Button1. A name outside Button0 to Button3 would point at no
          // symbol in this XML.
          xml +=
              "<instance name=\"btn" + n + "\" symbol=\"Button" + std::to_string(c % 3) + "\" x=\"20\" y=\"500\"/>\n";
          break;
        default:
          xml += "<shape name=\"anim" + n +
                 "\" tween=\"true\" frames=\"1-15\"><rect width=\"10\" height=\"10\" fill=\"#FF0000\"/>"
                 "<key frame=\"8\" x=\"300\" alpha=\"0.5\" tween=\"true\"/><key frame=\"15\" x=\"0\"/></shape>\n";
          break;
      }
    }
    xml += "</symbol>\n";
  }
  xml += "</library>\n";
  return {{"ui/bench.xml", xml}};
}

void BM_LoadLibrary(benchmark::State& state) {
  // The XML is built once, before the loop, so joining the strings is not part of the measured
  // time.
  const auto files = syntheticLibrary(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto library = AssetLibrary::fromSources(files, VP_APP_DIR);
    if (!library) state.SkipWithError(library.error().message.c_str());
    benchmark::DoNotOptimize(library);
  }
  // The library is a single source, so the size of files[0] is all the text handled in one
  // iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files[0].text.size()));
}
// Each Arg reaches the benchmark as state.range(0), the number of screens: 10, then 40. The
// buttons stay at four.
BENCHMARK(BM_LoadLibrary)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_LoadCommittedLibrary(benchmark::State& state) {
  for (auto _ : state) {
    // The path is joined to VP_SOURCE_DIR as adjacent literals, so that macro must expand to a
    // string literal.
    auto library = AssetLibrary::load(VP_SOURCE_DIR "/assets/ui", VP_APP_DIR);
    if (!library) state.SkipWithError(library.error().message.c_str());
    benchmark::DoNotOptimize(library);
  }
}
BENCHMARK(BM_LoadCommittedLibrary)->Unit(benchmark::kMillisecond);

void BM_CreateScreen(benchmark::State& state) {
  // One screen is enough, because only create is timed and it asks for Screen0. Loading stays
  // outside the loop.
  auto library = AssetLibrary::fromSources(syntheticLibrary(1), VP_APP_DIR);
  if (!library) {
    state.SkipWithError(library.error().message.c_str());
    // The return matters: the loop below dereferences library, which holds no value after a failed
    // load.
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize((*library)->create("Screen0"));
}
BENCHMARK(BM_CreateScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
