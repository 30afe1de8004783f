// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace kelvora {

// A code of the model: an enum class stored as a whole number in documents
// and the settings store.
template <typename E>
concept StoredCode = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, std::int32_t>;

// The number written for a code.
template <StoredCode E> constexpr std::int32_t ToCode(E value)
{
    return static_cast<std::int32_t>(value);
}

// The code for a number read. A number the type does not name is kept as it
// is (the fixed underlying type holds it), so a document writes back as it
// was read; every switch over a code gives such a value the behaviour of
// "any other value" in its default branch.
template <StoredCode E> constexpr E FromCode(std::int32_t number)
{
    return static_cast<E>(number);
}

} // namespace kelvora
