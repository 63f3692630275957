/*
 * Turns failed checks into standard exceptions, so that callers such as `checked_at` and the
 * repository stores hold only the test and a call. The throwers share no state, and being
 * `[[noreturn]]` they can stand where a function would otherwise have to return a value, as after
 * the loop in `Repository::find_layer`. The exception type is part of what a caller can catch: all
 * but the two variant failures derive from `std::logic_error`, while those two are
 * `std::runtime_error`.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The failures of the foundation, one thrower per message. Each throws before
// anything is changed, unless its caller says otherwise.
namespace zub
{

// Repository look-ups

[[noreturn]] inline void throw_symbol_not_in_local_repository() { throw std::out_of_range("Symbol index not found in local repository."); }

// Reached when the walk through the parents runs past the outermost layer, whose parent is null; a
// null starting layer ends here at once.
[[noreturn]] inline void throw_symbol_not_in_any_layer() { throw std::out_of_range("Symbol index not found in any repository layer."); }

// `RelationStoreCore::row_of` ends here for relation 0xFFFFFFFF, for a relation without rows in
// the layer, and for a row outside [base, base + count). With base 10 and count 3, rows 9 and 13
// both fail.
[[noreturn]] inline void throw_binding_not_in_local_repository()
{
    throw std::out_of_range("Relation binding index not found in local repository.");
}

// An index with 0xFFFFFFFF in either half also ends here, since no layer's `contains` accepts it.
[[noreturn]] inline void throw_binding_not_in_any_layer()
{
    throw std::out_of_range("Relation binding index not found in any repository layer.");
}

/// The message of every checked look-up of the flat hash maps.
[[noreturn]] inline void throw_missing_key() { throw std::out_of_range("phmap at(): lookup non-existent key"); }

/// A view kept across its repository's clear whose index a record made after
/// the clear holds.
[[noreturn]] inline void throw_view_of_cleared_repository()
{
    throw std::out_of_range("The view's repository was cleared after the view was made: its index names another record now.");
}

/// A view that an object keeps (`holder` names it: "The search options'
/// classifier") made before its repository's last clear.
[[noreturn]] inline void throw_held_view_of_cleared_repository(std::string_view holder)
{
    // The message owns a copy of `holder`, so the viewed text need only live until the call.
    throw std::out_of_range(std::string(holder) + " was made before its repository was last cleared.");
}

[[noreturn]] inline void throw_clear_count_exhausted() { throw std::length_error("The repository cannot be cleared more than 4294967295 times."); }

// Repository layers and relation bindings

[[noreturn]] inline void throw_layer_frozen() { throw std::logic_error("Repository layer is frozen: layers were built on top of it."); }

// The width compared against is that of the relation's first row in the layer: after a row of 2
// objects, one of 3 is refused.
[[noreturn]] inline void throw_binding_width_mismatch() { throw std::invalid_argument("Relation binding row width does not match the relation's arity."); }

// Raised for relation 0xFFFFFFFF before the directory is touched, so no segment is allocated for
// it.
[[noreturn]] inline void throw_binding_without_relation() { throw std::invalid_argument("Relation binding needs a relation index."); }

// Containers

[[noreturn]] inline void throw_segmented_vector_size_too_large() { throw std::length_error("SegmentedVector: size is too large."); }

// Also limits row numbers in `RelationStoreCore::append_row`: 0xFFFFFFFE is the last one given
// out, as 0xFFFFFFFF names no row.
[[noreturn]] inline void throw_segmented_vector_index_too_large() { throw std::length_error("SegmentedVector: index is too large."); }

[[noreturn]] inline void throw_segmented_vector_segment_too_large() { throw std::length_error("SegmentedVector: segment is too large."); }

[[noreturn]] inline void throw_vector_size_too_large() { throw std::length_error("Vector: size is too large."); }

[[noreturn]] inline void throw_segmented_buffer_null_data() { throw std::invalid_argument("SegmentedBuffer::write requires non-null data."); }

[[noreturn]] inline void throw_segmented_buffer_bad_alignment() { throw std::invalid_argument("SegmentedBuffer::write alignment must be a power of two."); }

[[noreturn]] inline void throw_segmented_buffer_size_too_large() { throw std::length_error("SegmentedBuffer::write size exceeds addressable memory."); }

[[noreturn]] inline void throw_byte_storage_segment_too_large() { throw std::length_error("GeometricByteStorage: segment is too large."); }

[[noreturn]] inline void throw_byte_storage_zero_segments() { throw std::length_error("GeometricByteStorage: zero-sized segments cannot store data."); }

[[noreturn]] inline void throw_vector_pool_null_data() { throw std::invalid_argument("RawVectorPool: non-empty vector insert requires non-null data."); }

// This is `std::out_of_range`, unlike the other size limits here, so a handler for
// `std::length_error` does not catch it.
[[noreturn]] inline void throw_vector_pool_length_too_large() { throw std::out_of_range("RawVectorPool: vector length exceeds size type."); }

[[noreturn]] inline void throw_vector_pool_bytes_too_large() { throw std::length_error("RawVectorPool: vector byte size exceeds addressable memory."); }

[[noreturn]] inline void throw_bitset_size_mismatch() { throw std::invalid_argument("BitsetSpan operands must have the same size."); }

[[noreturn]] inline void throw_variant_wrong_alternative() { throw std::runtime_error("variant::get: wrong alternative"); }

[[noreturn]] inline void throw_variant_empty() { throw std::runtime_error("variant::apply: no value"); }

}
