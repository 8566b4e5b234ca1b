#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <string_view>
#include <vector>

#include "cli/jsonwriter.h"

namespace dalcor::cli {

// The members of one JSON object, written in byte order of their names whatever order they are
// added in: the order scripts have always seen, and one a new member cannot break.
class JsonMembers {
  public:
    using Write = std::function<void(JsonWriter&)>;

    // Room for the largest object written (the results, about 45 members) without moving the
    // writers as the list grows.
    JsonMembers() { members_.reserve(48); }

    void add(std::string_view name, Write write) { members_.push_back({name, std::move(write)}); }

    // The members into the object that is open in `out`. Their positions are sorted rather than
    // the members themselves, which would move every writer a few times over.
    void write_into(JsonWriter& out) {
        std::vector<std::size_t> order(members_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return members_[a].name < members_[b].name;
        });
        for (const std::size_t i : order) {
            out.key(members_[i].name);
            members_[i].write(out);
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
