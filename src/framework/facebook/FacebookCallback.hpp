#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace framework::facebook {

/** Handed to a dialog request; a handler that reports the dialog's answer passes it here. */
using FacebookCallback = std::function<void(const nlohmann::json& answer)>;

}  // namespace framework::facebook
