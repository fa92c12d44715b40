// An event subscriber: a target object plus one of its operations, compared by both.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Tessel {

namespace detail {

template <typename Member>
struct MemberClass;
template <typename Signature, typename Class>
struct MemberClass<Signature Class::*> {
    using Type = Class;
};
template <auto Method>
using MemberClassOf = typename MemberClass<decltype(Method)>::Type;

}  // namespace detail

// Two callbacks are equal when they name the same target object and the same operation. The target is
// held as a plain pointer and not owned: a subscriber removes its callbacks before it goes away.
// Invoking one is an indirect call through a per-operation thunk; nothing is allocated.
template <typename... Ts>
class Callback {
  public:
    // An empty callback; only useful as a placeholder to assign a bound one to later.
    constexpr Callback() = default;

    // Binds `Method` (a member function of some class C) to `target`. The target is converted to C*
    // first, so binding through a derived pointer names the same target as binding through a C*.
    template <auto Method>
    requires std::is_member_function_pointer_v<decltype(Method)> && std::invocable < decltype(Method),
        detail::MemberClassOf<Method>
    *, const Ts&... > static constexpr Callback Of(detail::MemberClassOf<Method>* target) {
        assert(target && "bind a member callback to a live object, not nullptr");
        return Callback(static_cast<void*>(target), &InvokeMember<Method>);
    }

    // Binds a free or static function; its target is nullptr.
    template <auto Function>
    requires(!std::is_member_function_pointer_v<decltype(Function)>) &&
        std::invocable<decltype(Function), const Ts&...> static constexpr Callback Of() {
        return Callback(nullptr, &InvokeFree<Function>);
    }

    void operator()(const Ts&... payload) const { invoke_(target_, payload...); }

    constexpr explicit operator bool() const { return invoke_ != nullptr; }
    // Bound to an object (a member operation), not a free function.
    constexpr bool HasTarget() const { return target_ != nullptr; }

    friend constexpr bool operator==(const Callback&, const Callback&) = default;

    // Mixes the target and the operation, for tables of callbacks.
    std::size_t Hash() const {
        const auto target = reinterpret_cast<std::uintptr_t>(target_);
        const auto invoke = reinterpret_cast<std::uintptr_t>(invoke_);
        const std::uint64_t h = (target * 0x9E3779B97F4A7C15ull) ^ (invoke * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

  private:
    using Invoker = void (*)(void* target, const Ts&... payload);

    constexpr Callback(void* target, Invoker invoke) : target_(target), invoke_(invoke) {}

    template <auto Method>
    static void InvokeMember(void* target, const Ts&... payload) {
        std::invoke(Method, static_cast<detail::MemberClassOf<Method>*>(target), payload...);
    }
    template <auto Function>
    static void InvokeFree(void*, const Ts&... payload) {
        std::invoke(Function, payload...);
    }

    void* target_ = nullptr;
    // One thunk per bound operation, so comparing thunks compares operations.
    Invoker invoke_ = nullptr;
};

namespace detail {

// The callback type whose payload matches an operation's parameters.
template <typename Operation>
struct CallbackFor;
template <typename Class, typename... Args>
struct CallbackFor<void (Class::*)(Args...)> {
    using Type = Callback<std::remove_cvref_t<Args>...>;
};
template <typename Class, typename... Args>
struct CallbackFor<void (Class::*)(Args...) const> : CallbackFor<void (Class::*)(Args...)> {};
template <typename Class, typename... Args>
struct CallbackFor<void (Class::*)(Args...) noexcept> : CallbackFor<void (Class::*)(Args...)> {};
template <typename Class, typename... Args>
struct CallbackFor<void (Class::*)(Args...) const noexcept> : CallbackFor<void (Class::*)(Args...)> {};
template <typename... Args>
struct CallbackFor<void (*)(Args...)> {
    using Type = Callback<std::remove_cvref_t<Args>...>;
};
template <typename... Args>
struct CallbackFor<void (*)(Args...) noexcept> : CallbackFor<void (*)(Args...)> {};

}  // namespace detail

// Shorthand that reads the payload types off the operation:
//   subscriptions_.Add(Events::BallSkinSelected, Bind<&SkinChanger::OnBallSkinSelected>(this));
template <auto Method>
requires std::is_member_function_pointer_v<decltype(Method)>
constexpr auto Bind(detail::MemberClassOf<Method>* target) {
    return detail::CallbackFor<decltype(Method)>::Type::template Of<Method>(target);
}

template <auto Function>
requires(!std::is_member_function_pointer_v<decltype(Function)>) constexpr auto Bind() {
    return detail::CallbackFor<decltype(Function)>::Type::template Of<Function>();
}

}  // namespace Tessel
