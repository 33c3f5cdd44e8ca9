#pragma once

#include <iterator>
#include <optional>

namespace tanvex::common::utils {

// Index of the first element for which `predicate` holds, walking from the front; none if none.
template <class List, class P>
[[nodiscard]] std::optional<qsizetype> findFirstIndex(const List& list, P predicate)
{
    qsizetype i = 0;
    for (const auto& e : list) {
        if (predicate(e)) {
            return i;
        }
        ++i;
    }
    return std::nullopt;
}

// Index of the last element for which `predicate` holds, walking from the back; none if none.
template <class List, class P>
[[nodiscard]] std::optional<qsizetype> findLastIndex(const List& list, P predicate)
{
    for (qsizetype i = qsizetype(std::size(list)) - 1; i >= 0; --i) {
        if (predicate(*std::next(std::begin(list), i))) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace tanvex::common::utils
