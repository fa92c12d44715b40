// Where a reader of authored data is: the file, the field path and the file's object ids.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/core/recycled_storage.h"

namespace host {

class GameObject;

// The field path of an array element: "[3]".
struct IndexSegment {
    explicit IndexSegment(std::size_t i) : index(i) {}
    std::size_t index;
};

// Reading the same template again takes nothing from the heap: field names are kept as views (of the
// reader's field list or of the authored text, both alive while the value is read) and the lists come
// from recycled storage.
class LoadContext {
  public:
    // The file name given as an lvalue (a template's path, a caller's local) must outlive the context;
    // a temporary is kept by the context.
    explicit LoadContext(const std::string& file) : file_(file) {}
    explicit LoadContext(const char* file) : file_(file) {}
    explicit LoadContext(std::string&& file) : ownedFile_(std::move(file)), file_(ownedFile_) {}
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    std::string_view File() const { return file_; }
    std::string FieldPath() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    // Path segments: a name (viewed, see above), an owned name, or an array index.
    void Push(std::string_view name) { path_.push_back({name, {}, 0, false}); }
    void PushOwned(std::string name) { path_.push_back({{}, std::move(name), 0, true}); }
    void Push(IndexSegment i) { path_.push_back({{}, {}, i.index + 1, false}); }
    void Pop() { path_.pop_back(); }

    // References are resolved once every object of the file exists.
    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void ResolveDeferred();
    void AddId(const std::string& id, GameObject& object);
    GameObject* FindId(const std::string& id) const;

  private:
    struct Segment {
        std::string_view name;
        std::string owned;
        std::size_t indexPlusOne;  // 0 for a named segment
        bool isOwned;
    };

    std::string ownedFile_;
    std::string_view file_;
    RecycledVector<Segment> path_;
    RecycledVector<std::function<void()>> deferred_;
    std::unordered_map<std::string, GameObject*> ids_;
};

// Scoped field-path segment.
class FieldScope {
  public:
    FieldScope(LoadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.Push(name); }
    FieldScope(LoadContext& ctx, const char* name) : ctx_(ctx) { ctx_.Push(std::string_view(name)); }
    FieldScope(LoadContext& ctx, const std::string& name) : ctx_(ctx) { ctx_.Push(std::string_view(name)); }
    FieldScope(LoadContext& ctx, std::string&& name) : ctx_(ctx) { ctx_.PushOwned(std::move(name)); }
    FieldScope(LoadContext& ctx, IndexSegment index) : ctx_(ctx) { ctx_.Push(index); }
    ~FieldScope() { ctx_.Pop(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& ctx_;
};

}  // namespace host
