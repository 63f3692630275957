#pragma once

namespace zub
{

/// The stored record of T: its own `Index<T>` first (where T has one), then
/// T's fields in declaration order. Each interned type specialises it, usually
/// by deriving from a shared record shape.
template<typename T>
struct Data;

}
