#pragma once

#include <string>

namespace dalcor {

// The login name of the user running the program, as the record of a change names its author:
// the password database's name of the effective user, else $LOGNAME, else $USER, else the user
// id as "uid 1000".
std::string current_login_name();

}  // namespace dalcor
