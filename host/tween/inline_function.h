// A move-only callable stored inside the object itself, so that keeping one never allocates.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace host {

// Room for a lambda capturing a few pointers and values, or for a whole std::function.
inline constexpr std::size_t kInlineFunctionCapacity = 48;

template <typename Signature, std::size_t Capacity = kInlineFunctionCapacity>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& function) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity,
                      "callable too large for InlineFunction: capture less (a pointer or a handle) "
                      "or wrap it in a std::function");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "callable alignment too strict");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "callable must be nothrow-movable");
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> ||
                      std::is_same_v<Stored, std::function<R(Args...)>>) {
            if (!function) return;
        }
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(function));
        invoke_ = [](void* self, Args... args) -> R {
            return std::invoke(*static_cast<Stored*>(self), std::forward<Args>(args)...);
        };
        manage_ = [](Operation operation, void* self, void* source) noexcept {
            if (operation == Operation::MoveFrom) {
                ::new (self) Stored(std::move(*static_cast<Stored*>(source)));
                static_cast<Stored*>(source)->~Stored();
            } else {
                static_cast<Stored*>(self)->~Stored();
            }
        };
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Clear();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Clear();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Clear(); }

    explicit operator bool() const { return invoke_ != nullptr; }

    // Calling an empty InlineFunction is a programmer error: check it first.
    R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }

  private:
    enum class Operation { MoveFrom, Destroy };

    void Clear() noexcept {
        if (manage_) manage_(Operation::Destroy, storage_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }
    void TakeFrom(InlineFunction& other) noexcept {
        if (!other.invoke_) return;
        other.manage_(Operation::MoveFrom, storage_, other.storage_);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    // The pointers first: a call reads them and the start of the callable, all near the front.
    // Arguments by value as declared, so that a float travels in a register.
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(Operation, void*, void*) noexcept = nullptr;
    alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
};

}  // namespace host
