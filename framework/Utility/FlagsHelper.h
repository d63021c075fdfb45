#pragma once
// Bit-flag helpers for flag enumerations with a 32-bit underlying type.
#include <cstdint>
#include <type_traits>

namespace ZelkorGames::GameSystem {

template <class E>
concept FlagEnum = std::is_enum_v<E> && sizeof(std::underlying_type_t<E>) == 4;

namespace detail {
template <FlagEnum E>
constexpr std::uint32_t Bits(E e) {
    return static_cast<std::uint32_t>(e);
}
}  // namespace detail

struct FlagsHelper {
    // True when the two share at least one bit.
    template <FlagEnum E>
    static constexpr bool IsSet(E flags, E flag) {
        return (detail::Bits(flags) & detail::Bits(flag)) != 0;
    }
    template <FlagEnum E>
    static constexpr void Set(E& flags, E flag) {
        flags = static_cast<E>(detail::Bits(flags) | detail::Bits(flag));
    }
    template <FlagEnum E>
    static constexpr void Unset(E& flags, E flag) {
        flags = static_cast<E>(detail::Bits(flags) & ~detail::Bits(flag));
    }
    template <FlagEnum E>
    static constexpr void SetValue(E& flags, E flag, bool valueState) {
        if (valueState) {
            Set(flags, flag);
        } else {
            Unset(flags, flag);
        }
    }
};

// The same, written from the flag's side, and pure forms of set and unset.
struct FlagsHelperExtensions {
    template <FlagEnum E>
    static constexpr bool IsSet(E flag, E flags) {
        return FlagsHelper::IsSet(flags, flag);
    }
    template <FlagEnum E>
    static constexpr E Set(E flags, E flag) {
        FlagsHelper::Set(flags, flag);
        return flags;
    }
    template <FlagEnum E>
    static constexpr E Unset(E flags, E flag) {
        FlagsHelper::Unset(flags, flag);
        return flags;
    }
};

}  // namespace ZelkorGames::GameSystem
