// Where a reader of authored data is: the file, the field path and the file's object ids.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

class GameObject;

class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    std::string FieldPath() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    void Pop() { path_.pop_back(); }

    // References are resolved once every object of the file exists.
    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void ResolveDeferred();
    void AddId(const std::string& id, GameObject& object);
    GameObject* FindId(const std::string& id) const;

  private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::function<void()>> deferred_;
    std::unordered_map<std::string, GameObject*> ids_;
};

// "[3]": the path segment of an array element.
inline std::string IndexSegment(std::size_t index) {
    std::string segment(1, '[');
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

// Scoped field-path segment.
class FieldScope {
  public:
    FieldScope(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.Push(std::move(segment)); }
    ~FieldScope() { ctx_.Pop(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& ctx_;
};

}  // namespace host
