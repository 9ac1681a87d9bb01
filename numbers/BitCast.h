// The bits of one value read as another type of the same size.
#pragma once

#include <type_traits>

namespace kirvo {

// The object representation of `from` as a To, bit for bit (what std::bit_cast
// does; the C++ library of the WebAssembly build predates it, the compiler's
// builtin that std::bit_cast is made of does not).
template <typename To, typename From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace kirvo
