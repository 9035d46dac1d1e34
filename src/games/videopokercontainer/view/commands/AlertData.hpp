#pragma once

#include <any>
#include <string>

namespace games::videopokercontainer::view::commands {

/** An alert's data as text: a text itself, a whole or real number in decimal, other JSON in its JSON form. */
std::string alertText(const std::any& data);
/** An alert's data as a whole number; 0 when it does not read as one. */
int alertWholeNumber(const std::any& data);

}  // namespace games::videopokercontainer::view::commands
