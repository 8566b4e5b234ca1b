#pragma once

#include <ctime>
#include <optional>
#include <string>

// Who made a record and when, for the "performed by" line of a report's signature block and the
// validation record's title page.
namespace dalcor {

// The login name as the system gives it, trusted in this order: the account of the effective
// user in the password database (getpwuid(geteuid())), which the user cannot set; the name of
// the session's terminal login (getlogin), which a setuid program or `su` leaves at the first
// user; $LOGNAME, which anyone may set. The first of them that is a usable name wins (see
// usable_login_name); empty when none is.
std::string login_name();

// The login name for a record that must name someone (an audit trail's entry, a source's
// reader): login_name, or "uid N" of the effective user when the system gives no usable name.
std::string current_login_name();

// The rule of login_name on given candidates, in their order of trust: the first that is a
// usable name. A usable name is 1 to 64 bytes of printable ASCII without blanks, the form of
// POSIX user names; anything else (a control character, a name made to read as a signature line)
// is passed over rather than printed on a record.
std::string usable_login_name(const std::optional<std::string>& account,
                              const std::optional<std::string>& session,
                              const std::optional<std::string>& environment);

// The time in UTC as ISO 8601 to the second: "2027-01-04T20:40:12Z".
std::string utc_iso_text(std::time_t time);

struct Signatory {
    std::string name;  // the login name; empty when it is unknown
    std::string at;    // utc_iso_text of the moment
};

// The login name and the present moment.
Signatory this_signatory();

}  // namespace dalcor
