#pragma once

#include "foundation/index.hpp"
#include "foundation/view.hpp"

#include <cstddef>
#include <iterator>

namespace zub::formalism
{

/// Iterates a stored list of symbol indices as views, each bound to the layer
/// that holds its symbol (found from the iterator's layer outwards).
template<typename S, typename R>
class ViewIterator
{
public:
    using value_type = View<Index<S>, R>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;

    ViewIterator(const R* layer, const Index<S>* position) noexcept : m_layer(layer), m_position(position) {}

    value_type operator*() const { return value_type(R::template find_layer<S>(m_layer, m_position->value), *m_position); }
    ViewIterator& operator++() noexcept
    {
        ++m_position;
        return *this;
    }
    ViewIterator operator++(int) noexcept
    {
        auto previous = *this;
        ++m_position;
        return previous;
    }
    friend bool operator==(const ViewIterator& lhs, const ViewIterator& rhs) noexcept { return lhs.m_position == rhs.m_position; }

private:
    const R* m_layer;
    const Index<S>* m_position;
};

}
