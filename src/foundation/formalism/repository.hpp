#pragma once

#include "foundation/errors.hpp"
#include "foundation/formalism/object.hpp"
#include "foundation/formalism/relation_binding.hpp"
#include "foundation/formalism/relation_store.hpp"
#include "foundation/formalism/symbol_store.hpp"
#include "foundation/type_list.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <utility>

namespace zub::formalism
{

/// One concurrently appendable store per symbol type S, in the order given.
template<typename... S>
class ConcurrentSymbolRepository
{
public:
    using Types = TypeList<S...>;

    /// Each store continues the numbering where the outer layer's store of
    /// the same type ends (`outer` is null for the outermost layer).
    explicit ConcurrentSymbolRepository(const ConcurrentSymbolRepository* outer) :
        m_stores((outer == nullptr ? std::uint64_t { 0 } : outer->template get<S>().end())...)
    {
    }

    template<typename T>
    static constexpr bool has = contains_type_v<T, S...>;

    template<typename T>
    const ConcurrentSymbolStore<T>& get() const noexcept
    {
        return std::get<type_position_v<T, S...>>(m_stores);
    }
    template<typename T>
    ConcurrentSymbolStore<T>& get() noexcept
    {
        return std::get<type_position_v<T, S...>>(m_stores);
    }

private:
    std::tuple<ConcurrentSymbolStore<S>...> m_stores;
};

/// One relation-binding store per relation type B, in the order given.
template<typename ObjectTag, typename... B>
class ConcurrentRelationRepository
{
public:
    using Types = TypeList<B...>;

    template<typename T>
    static constexpr bool has = contains_type_v<T, B...>;

    template<typename T>
    const ConcurrentRelationStore<T, ObjectTag>& get() const noexcept
    {
        return std::get<type_position_v<T, B...>>(m_stores);
    }
    template<typename T>
    ConcurrentRelationStore<T, ObjectTag>& get() noexcept
    {
        return std::get<type_position_v<T, B...>>(m_stores);
    }

private:
    std::tuple<ConcurrentRelationStore<B, ObjectTag>...> m_stores;
};

template<typename Symbols, typename Relations>
class Repository;

/// One layer of the layered repository of the planning formalism. A layer
/// continues the index ranges of its parent; look-ups walk from a layer
/// outwards through the parents. The planning library appends; readers may
/// run at the same time from other threads. Held by `std::shared_ptr`; a layer
/// keeps its parent alive.
template<typename... S, typename ObjectTag, typename... B>
class Repository<ConcurrentSymbolRepository<S...>, ConcurrentRelationRepository<ObjectTag, B...>>
{
public:
    using Symbols = ConcurrentSymbolRepository<S...>;
    using Relations = ConcurrentRelationRepository<ObjectTag, B...>;
    template<typename R>
    using BindingIndex = Index<RelationBinding<R, ObjectTag>>;

    /// `identity` tells this layer apart from every other layer (parents
    /// included); the planning library hands out a fresh one per layer. The
    /// parent is frozen from now on: its ranges are what this layer continues.
    /// A relation's rows in this layer start at `first_row`, or after the outer
    /// layers' rows of the relation where those reach further: sibling layers
    /// given separate first rows never name the same binding.
    explicit Repository(std::uint64_t identity, std::shared_ptr<const Repository> parent = nullptr, std::uint32_t first_row = 0);
    ~Repository();

    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;

    const Repository* get_parent() const noexcept { return m_parent; }
    const std::shared_ptr<const Repository>& get_parent_owner() const noexcept { return m_parent_owner; }
    /// The layer that inline values without a symbol of their own (numbers,
    /// variable terms) are bound to.
    const Repository* get_second_link() const noexcept { return m_second_link; }
    void set_second_link(const Repository* layer) noexcept { m_second_link = layer; }
    std::uint64_t get_index() const noexcept { return m_identity; }
    bool is_frozen() const noexcept { return m_frozen.load(std::memory_order_acquire); }

    template<typename T>
    const ConcurrentSymbolStore<T>& get_store() const noexcept
    {
        return m_symbols.template get<T>();
    }
    template<typename T>
    const ConcurrentRelationStore<T, ObjectTag>& get_relation_store() const noexcept
    {
        return m_relations.template get<T>();
    }

    // ---- symbol look-ups -------------------------------------------------

    /// The first layer from `layer` outwards whose range of T holds `index`.
    template<typename T>
    static const Repository& find_layer(const Repository* layer, std::uint32_t index)
    {
        for (; layer != nullptr; layer = layer->m_parent)
        {
            if (layer->template get_store<T>().holds(index))
            {
                return *layer;
            }
        }
        throw_symbol_not_in_any_layer();
    }

    /// Layered look-up: the record of `index` from the first layer that holds it.
    template<typename T>
    static const Data<T>& lookup(const Repository* layer, std::uint32_t index)
    {
        return find_layer<T>(layer, index).template get_local<T>(index);
    }

    template<typename T>
    const Repository& find_layer(Index<T> index) const
    {
        return find_layer<T>(this, index.value);
    }

    template<typename T>
    const Data<T>& operator[](Index<T> index) const
    {
        return lookup<T>(this, index.value);
    }

    /// Local look-up in this layer only.
    template<typename T>
    const Data<T>& get_local(std::uint32_t index) const
    {
        return get_store<T>().at(index);
    }

    // ---- relation-binding look-ups ------------------------------------------

    template<typename R>
    bool contains(BindingIndex<R> binding) const noexcept
    {
        return get_relation_store<R>().contains(binding);
    }

    template<typename R>
    std::span<const std::uint32_t> get_local_row(BindingIndex<R> binding) const
    {
        return get_relation_store<R>().row(binding);
    }

    /// The first layer from `layer` outwards that contains the binding.
    template<typename R>
    static const Repository& find_binding_layer(const Repository* layer, BindingIndex<R> binding)
    {
        for (; layer != nullptr; layer = layer->m_parent)
        {
            if (layer->contains(binding))
            {
                return *layer;
            }
        }
        throw_binding_not_in_any_layer();
    }

    /// Layered look-up of a binding's row: its object indices in argument order.
    template<typename R>
    static std::span<const std::uint32_t> lookup_row(const Repository* layer, BindingIndex<R> binding)
    {
        return find_binding_layer<R>(layer, binding).get_local_row(binding);
    }

    template<typename R, typename O>
        requires std::is_same_v<O, ObjectTag>
    std::span<const std::uint32_t> operator[](Index<RelationBinding<R, O>> binding) const
    {
        return lookup_row<R>(this, binding);
    }

    // ---- writers (the planning library) ---------------------------------------

    /// The index of the record equal to `record` in this layer or an outer one,
    /// storing it in this layer when there is none. Writes the index into
    /// `record`. A frozen layer (one with children) refuses new records.
    template<typename T>
    std::pair<Index<T>, bool> get_or_create(Data<T>& record)
    {
        for (const Repository* layer = this; layer != nullptr; layer = layer->m_parent)
        {
            if (const auto found = layer->template get_store<T>().find(record))
            {
                record.index = *found;
                return { *found, false };
            }
        }
        refuse_if_frozen();
        return { m_symbols.template get<T>().append(record), true };
    }

    /// The binding of `objects` to `relation`, found in this layer or an
    /// outer one, or appended to this layer.
    template<typename R>
    std::pair<BindingIndex<R>, bool> get_or_create_binding(Index<R> relation, std::span<const std::uint32_t> objects)
    {
        std::uint64_t next_row = m_first_row;
        bool outer_end_known = false;
        for (const Repository* layer = this; layer != nullptr; layer = layer->m_parent)
        {
            const auto& store = layer->template get_relation_store<R>();
            if (const auto found = store.find(relation.value, objects))
            {
                return { *found, false };
            }
            if (const RowStore* rows = store.rows_of(relation.value); rows != nullptr && !outer_end_known && layer != this)
            {
                next_row = std::max(next_row, rows->base + rows->count.load(std::memory_order_acquire));
                outer_end_known = true;
            }
        }
        refuse_if_frozen();
        return { m_relations.template get<R>().append(relation.value, objects, next_row), true };
    }

    /// Room in this layer for `more` records of T beyond those stored, for a
    /// writer about to add them: their appends never stop to rehash a table.
    template<typename T>
    void reserve(std::uint64_t more)
    {
        m_symbols.template get<T>().reserve(more);
    }

    /// The same for `more` bindings of relations of type R.
    template<typename R>
    void reserve_bindings(std::uint64_t more)
    {
        m_relations.template get<R>().reserve(more);
    }

private:
    void refuse_if_frozen() const
    {
        if (is_frozen())
        {
            throw_layer_frozen();
        }
    }

    const Repository* m_parent;
    const Repository* m_second_link;
    std::uint64_t m_identity;
    std::uint32_t m_first_row;
    Symbols m_symbols;
    Relations m_relations;
    std::shared_ptr<const Repository> m_parent_owner;
    mutable std::atomic<bool> m_frozen { false };
};

// Defined apart from the class so that they are not inline: a library that
// instantiates its repository once declares it `extern template` and spares
// every other unit the construction and destruction of all its stores.

template<typename... S, typename ObjectTag, typename... B>
Repository<ConcurrentSymbolRepository<S...>, ConcurrentRelationRepository<ObjectTag, B...>>::Repository(std::uint64_t identity,
                                                                                                        std::shared_ptr<const Repository> parent,
                                                                                                        std::uint32_t first_row) :
    m_parent(parent.get()),
    m_second_link(parent == nullptr ? this : parent.get()),
    m_identity(identity),
    m_first_row(first_row),
    m_symbols(parent == nullptr ? nullptr : &parent->m_symbols),
    m_parent_owner(std::move(parent))
{
    if (m_parent != nullptr)
    {
        m_parent->m_frozen.store(true, std::memory_order_release);
    }
}

template<typename... S, typename ObjectTag, typename... B>
Repository<ConcurrentSymbolRepository<S...>, ConcurrentRelationRepository<ObjectTag, B...>>::~Repository() = default;

}
