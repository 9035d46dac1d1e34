/*
 * Stores a session's parameters in the base event's `std::any`; `paramsOf` returns a pointer into
 * that same event, so it lasts no longer than the event.
 */
#include "framework/sfs/SmartfoxCustomEvent.hpp"

namespace framework::sfs {

SmartfoxCustomEvent::SmartfoxCustomEvent(std::string type, Params params)
    : QuentaEvent(std::move(type), std::move(params)) {}

const SmartfoxCustomEvent::Params* SmartfoxCustomEvent::paramsOf(const events::QuentaEvent& event) {
  return std::any_cast<Params>(&event.data);
}

}  // namespace framework::sfs
