/*
 * Interns names in a process-wide table: a map leads from name to id, and a vector indexed by id
 * leads back.
 */
#include "host/render/shader_property.h"

#include <map>
#include <vector>

namespace host {
namespace {

struct Table {
    std::map<std::string, int, std::less<>> ids;
    // Points at the map's own keys, which stay put as the map grows. The null entry takes index 0,
    // so the first name gets id 1.
    std::vector<const std::string*> names{nullptr};  // index = id
};

Table& T() {
    static Table table;
    return table;
}

}  // namespace

int ShaderProperty::ToId(std::string_view name) {
    Table& t = T();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    auto [it, inserted] = t.ids.emplace(std::string(name), id);
    t.names.push_back(&it->first);
    return id;
}

const std::string& ShaderProperty::NameOf(int id) {
    static const std::string none;
    const Table& t = T();
    if (id <= 0 || id >= static_cast<int>(t.names.size())) return none;
    return *t.names[static_cast<std::size_t>(id)];
}

}  // namespace host
