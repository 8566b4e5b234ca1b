/*
 * Finds a name for the current user that is never empty, passing over missing and empty
 * candidates.
 */
#include "data/loginname.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace dalcor {

std::string current_login_name() {
    const uid_t uid = geteuid();
    if (const passwd* entry = getpwuid(uid); entry && entry->pw_name && *entry->pw_name) {
        // Returning a string copies the name, which a later getpwuid call may overwrite.
        return entry->pw_name;
    }
    for (const char* variable : {"LOGNAME", "USER"}) {
        if (const char* name = std::getenv(variable); name && *name) {
            return name;
        }
    }
    return "uid " + std::to_string(uid);
}

}  // namespace dalcor
