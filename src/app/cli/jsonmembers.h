#pragma once

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "cli/jsonwriter.h"

namespace dalcor::cli {

// The members of one JSON object, written in byte order of their names whatever order they are
// added in: the order scripts have always seen, and one a new member cannot break.
class JsonMembers {
  public:
    using Write = std::function<void(JsonWriter&)>;

    void add(std::string_view name, Write write) { members_.push_back({name, std::move(write)}); }

    // The members into the object that is open in `out`.
    void write_into(JsonWriter& out) {
        std::stable_sort(members_.begin(), members_.end(),
                         [](const Member& a, const Member& b) { return a.name < b.name; });
        for (const Member& member : members_) {
            out.key(member.name);
            member.write(out);
        }
    }

    // One complete object.
    void write(JsonWriter& out) {
        out.begin_object();
        write_into(out);
        out.end_object();
    }

  private:
    struct Member {
        std::string_view name;
        Write write;
    };
    std::vector<Member> members_;
};

}  // namespace dalcor::cli
