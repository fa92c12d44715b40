#include "host/core/resources.h"

#include <fstream>
#include <sstream>
#include <string>

#include "host/core/json.h"

namespace host {
namespace {

constexpr int kMaxJsonDepth = 64;

}  // namespace

Json Resources::LoadJson(std::string_view relativePath) {
    const std::string rel(relativePath);
    std::ifstream in(Root() / rel, std::ios::binary);
    if (!in) throw AssetError(rel, "", "cannot open file under " + Root().string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJson(buffer.str(), rel);
}

Json Resources::ParseJson(std::string_view text, const std::string& file) {
    // Authored content nests a handful of levels; far deeper nesting is refused here, so that no
    // recursive reader of the value (object building, field reading) can run out of stack on it.
    const auto limitDepth = [&file](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            throw AssetError(file, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception& e) {  // syntax, and numbers beyond any range (out_of_range)
        throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace host
