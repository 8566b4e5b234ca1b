#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Texts put together for messages from the catalogue's patterns and from what a file holds.
namespace dalcor {

// `pattern` with %1, %2, ... replaced by the arguments in order.
std::string filled(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// A text from a file as a message quotes it: in double quotes, cut after about 24 characters at
// a character's start, and every character that would be invisible or act on a terminal (control
// characters, byte-order marks, zero-width and direction marks) written visibly as "<U+FEFF>", a
// byte that is no part of valid UTF-8 as "<0xFF>".
std::string shown(std::string_view text);

}  // namespace dalcor
