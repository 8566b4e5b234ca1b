/*
 * Finds a name and a UTC time to put on a record. Three sources are each turned into an optional
 * string, and usable_login_name picks the first acceptable one, so a source that fails simply
 * gives way to the next.
 */
#include "data/signatory.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace dalcor {

namespace {

constexpr std::size_t kMaxNameBytes = 64;

// Bytes above 127 fail whether char is signed (negative, so below the blank) or unsigned.
bool usable(const std::optional<std::string>& name) {
    return name && !name->empty() && name->size() <= kMaxNameBytes &&
           std::all_of(name->begin(), name->end(), [](char c) { return c > ' ' && c < 127; });
}

// A std::string must not be built from a null pointer, which getenv returns for an unset variable.
std::optional<std::string> text_of(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

std::optional<std::string> account_name() {
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with `found` null when the user has no entry, so both are tested.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return std::nullopt;
    }
    // pw_name points into the local buffer, so it is copied before returning.
    return text_of(found->pw_name);
}

std::optional<std::string> session_name() {
    std::array<char, 256> buffer{};
    if (getlogin_r(buffer.data(), buffer.size()) != 0) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

}  // namespace

std::string usable_login_name(const std::optional<std::string>& account,
                              const std::optional<std::string>& session,
                              const std::optional<std::string>& environment) {
    for (const auto* name : {&account, &session, &environment}) {
        if (usable(*name)) {
            return **name;
        }
    }
    return {};
}

std::string login_name() {
    return usable_login_name(account_name(), session_name(), text_of(std::getenv("LOGNAME")));
}

std::string current_login_name() {
    const std::string name = login_name();
    // The blank in "uid 1000" keeps it distinct from any usable name.
    return name.empty() ? "uid " + std::to_string(geteuid()) : name;
}

// Time 0 gives "1970-01-01T00:00:00Z"; a time gmtime_r cannot convert gives an empty text.
std::string utc_iso_text(std::time_t time) {
    std::tm parts{};
    if (!gmtime_r(&time, &parts)) {
        return {};
    }
    std::array<char, 32> buffer{};
    const std::size_t size =
        std::strftime(buffer.data(), buffer.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(buffer.data(), size);
}

Signatory this_signatory() {
    return {login_name(), utc_iso_text(std::time(nullptr))};
}

}  // namespace dalcor
