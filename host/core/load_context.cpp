/*
 * Builds the readable location for load errors from the stack of path segments, and keeps one
 * file's object ids and postponed reference work.
 */
#include "host/core/load_context.h"

#include "host/core/asset_error.h"

namespace host {

std::string LoadContext::FieldPath() const {
    std::string out;
    for (const Segment& seg : path_) {
        if (seg.indexPlusOne > 0) {
            out += '[';
            out += std::to_string(seg.indexPlusOne - 1);
            out += ']';
            continue;
        }
        const std::string_view name = seg.isOwned ? std::string_view(seg.owned) : seg.name;
        // Bracketed parts attach without a dot: "items", index 3, "name" gives items[3].name.
        if (!out.empty() && (name.empty() || name.front() != '[')) out += '.';
        out += name;
    }
    return out;
}

void LoadContext::Fail(const std::string& problem) const {
    throw AssetError(file_, FieldPath(), problem);
}

void LoadContext::ResolveDeferred() {
    // The list is taken out first: a resolver that defers more work fills the emptied list, which
    // waits for another call.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& resolve : pending) resolve();
}

void LoadContext::AddId(const std::string& id, GameObject& object) {
    if (!ids_.emplace(id, &object).second) Fail("duplicate object id \"" + id + "\"");
}

GameObject* LoadContext::FindId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

}  // namespace host
