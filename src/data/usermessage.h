#pragma once

#include <string>

#include "data/messages.h"

namespace dalcor {

enum class MessageIcon { Question, Information, None };

// A message the program shows with an OK button: text, title and icon kind. Commands that refuse
// and the run give one; the window shows it as it is.
struct UserMessage {
    std::string text;
    std::string title = messages::kProgramMessageTitle;
    MessageIcon icon = MessageIcon::Question;
};

}  // namespace dalcor
