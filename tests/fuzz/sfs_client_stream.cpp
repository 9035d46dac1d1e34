// A connected client fed hostile bytes in arbitrary chunks: it handles or refuses them, closing the
// connection at most once, and is never left in a state where it thinks it is in a room unconnected.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fakes/sfs/FakeTransport.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/sfs/SmartFoxClient.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::runtime::Trace::setSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  platform::runtime::VirtualClock clock;
  platform::runtime::Scheduler scheduler(clock);
  auto transport = std::make_unique<fakes::sfs::FakeTransport>(scheduler);
  auto* fake = transport.get();
  platform::sfs::SmartFoxClient client(std::move(transport), 4096);
  int lost = 0;
  client.sigConnectionLost.add([&](const std::string&) { ++lost; });
  // Listeners use what they are given, as callers do.
  client.sigJoinRoom.add([&](const platform::sfs::Room& r) { (void)client.getRoomByName(r.name); });
  client.sigRoomListUpdate.add([&] { (void)client.sendXtMessage("ext", "cmd", {"p"}); });

  client.connect("127.0.0.1", 9339);
  fake->accept();
  fake->deliver(platform::sfs::protocol::SystemMessage::apiOK());
  clock.advance(0);

  const std::size_t chunk = 1 + data[0] % 32;
  const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t at = 0; at < stream.size(); at += chunk) fake->deliverBytes(stream.substr(at, chunk));
  clock.advance(0);

  if (lost > 1) std::abort();
  if (!client.isConnected() && client.activeRoomId() != -1) std::abort();
  if (lost == 1 && (client.isConnected() || fake->isActive())) std::abort();
  return 0;
}
