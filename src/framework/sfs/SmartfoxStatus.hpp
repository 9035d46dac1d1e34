#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/native/NativeAlert.hpp"
#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::sfs {

/**
 * Reads one small text file of the maker's web host (the server status or a required version) and
 * reports it as a number. A file that cannot be fetched is told to the player in a native alert,
 * whose answer is reported on `sigAction`.
 *
 * The checker fetches through the loader and alert it was given (`useServices`); without them it
 * fetches nothing.
 */
class SmartfoxStatus {
 public:
  /** The folder of the status and version files on the maker's web host. */
  static constexpr const char* FOLDER = "/tombolix/videopoker/vendrake/shared/";
  static constexpr const char* STATUS_FILE = "status.txt";

  static SmartfoxStatus& me();

  /** What fetches the files and shows the no-connection alert; both must outlive their use. */
  void useServices(platform::net::Loader* loader, platform::native::NativeAlert* alert);

  /**
   * Fetches the file at address; later `sigReady` carries its number, or the alert shows. An empty
   * address fetches nothing. A fetch still under way is dropped: one check at a time.
   */
  SmartfoxStatus& verify(const std::string& address);

  /**
   * The number a file holds: its whole text, white space around it ignored, as a decimal number; the
   * empty text is 0; anything else is not a number (NaN, equal to no number).
   */
  static double readNumber(std::string_view text);

  /** The file's number. */
  platform::signals::Signal<double> sigReady;
  /** The player answered the no-connection alert. */
  platform::signals::Signal<> sigAction;

 private:
  SmartfoxStatus() = default;
  void onFailed(const std::string& address, const std::string& why);

  platform::net::Loader* _loader = nullptr;
  platform::native::NativeAlert* _alert = nullptr;
  std::optional<platform::net::RequestId> _request;
};

}  // namespace framework::sfs
