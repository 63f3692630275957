#pragma once

#include "foundation/indexed_hash_set.hpp"
#include "foundation/layer_links.hpp"
#include "foundation/raw_vector_pool.hpp"
#include "foundation/repository_identity.hpp"
#include "kr/dl/semantics/denotations.hpp"
#include "kr/search_writers.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/formalism/repository.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace talvo::kr::dl::semantics
{

/// Interns the denotations that evaluation produces: one record set per
/// category and one pool of word vectors shared by concepts and roles, so
/// that equal denotations share one record and compare by index. Records are
/// only ever added and never move. Its identity index is what views of its
/// denotations compare and hash by. Over a parent, each record set continues
/// the parent's numbering. Lives on the heap behind shared pointers; never
/// copied or moved. One evaluation at a time may write to it, and nothing
/// locks; the records stored before may be read meanwhile. A running search
/// that interns into it counts itself in `search_writers`.
///
/// Its planning repository is the formalism layer of the planning domain it
/// was made for: a domain read alone holds its constants only, a domain taken
/// from a task holds that task's objects too. The members of concept and role
/// denotations are objects of the states' tasks, so they resolve through the
/// object layer: the layer of the first task below the planning repository
/// whose states it served (`serve_task_layer`), else the planning repository.
class DenotationRepository : public zub::RepositoryIdentity<std::uint64_t>, public zub::LayerLinks<DenotationRepository>
{
public:
    DenotationRepository(std::shared_ptr<const qel::formalism::Repository> planning_repository, std::uint64_t index, const DenotationRepository* parent = nullptr) :
        RepositoryIdentity(index),
        LayerLinks(parent),
        m_booleans(parent == nullptr ? nullptr : &parent->m_booleans),
        m_numericals(parent == nullptr ? nullptr : &parent->m_numericals),
        m_concepts(parent == nullptr ? nullptr : &parent->m_concepts),
        m_roles(parent == nullptr ? nullptr : &parent->m_roles),
        m_planning_repository(std::move(planning_repository))
    {
    }

    const std::shared_ptr<const qel::formalism::Repository>& get_planning_repository() const noexcept { return m_planning_repository; }

    /// Tells the repository that it serves a state of the task whose
    /// formalism layer is `task_layer`, the planning repository or a layer
    /// below it. The first layer below it becomes the object layer and is
    /// kept alive; a later, different one marks the repository as serving
    /// several tasks, and the object layer stays. Cheap when nothing changes
    /// (a few loads); safe while other threads read the repository.
    void serve_task_layer(const std::shared_ptr<qel::formalism::Repository>& task_layer) noexcept
    {
        const qel::formalism::Repository* layer = task_layer.get();
        if (layer == m_planning_repository.get() || layer == m_object_layer.load(std::memory_order_acquire)
            || m_serves_several_tasks.load(std::memory_order_acquire))
        {
            return;
        }
        const qel::formalism::Repository* unset = nullptr;
        if (m_object_layer.compare_exchange_strong(unset, layer, std::memory_order_acq_rel))
        {
            // Until this store the caller's state keeps the layer alive; only this call writes the owner.
            m_object_layer_owner = task_layer;
        }
        else if (unset != layer)
        {
            m_serves_several_tasks.store(true, std::memory_order_release);
        }
    }

    /// The layer that the members of concept and role denotations resolve
    /// from (see the class).
    const qel::formalism::Repository* get_object_layer() const noexcept
    {
        const auto* layer = m_object_layer.load(std::memory_order_acquire);
        return layer == nullptr ? m_planning_repository.get() : layer;
    }

    /// Whether states of two tasks below the planning repository were served:
    /// equal denotations of both are one record, so a member beyond the
    /// planning repository's objects names no one task's object.
    bool serves_several_tasks() const noexcept { return m_serves_several_tasks.load(std::memory_order_acquire); }

    template<typename C>
    const zub::IndexedHashSet<Denotation<C>>& get_set() const noexcept
    {
        return by_category<C>(m_booleans, m_numericals, m_concepts, m_roles);
    }

    /// The record of `index`; std::out_of_range "Symbol index not found in
    /// local repository." for an index outside this repository's own range.
    template<typename C>
    const zub::Data<Denotation<C>>& operator[](zub::Index<Denotation<C>> index) const
    {
        return get_set<C>()[index];
    }

    /// The stored words of a word-pool handle (none for an empty vector).
    std::span<const std::uint32_t> get_words(std::uint32_t handle) const noexcept { return m_word_pool.words(handle); }

    /// The handle of the stored vector equal to the `count` words at `words`,
    /// storing a copy when there is none.
    std::uint32_t insert_words(const std::uint32_t* words, std::uint64_t count) { return m_word_pool.insert(words, count); }

    /// The index of the stored record equal to `key` (second: false), or of a
    /// new copy of it (true). A throw leaves the set as it was.
    template<typename C>
    std::pair<zub::Index<Denotation<C>>, bool> get_or_create(zub::Data<Denotation<C>>& key)
    {
        return mutable_set<C>().insert(key);
    }

    /// The running searches that intern into this repository (a task
    /// context's, during its module-program search).
    const SearchWriters& search_writers() const noexcept { return m_search_writers; }

private:
    template<typename C>
    zub::IndexedHashSet<Denotation<C>>& mutable_set() noexcept
    {
        return by_category<C>(m_booleans, m_numericals, m_concepts, m_roles);
    }

    zub::IndexedHashSet<Denotation<BooleanTag>> m_booleans;
    zub::IndexedHashSet<Denotation<NumericalTag>> m_numericals;
    zub::IndexedHashSet<Denotation<ConceptTag>> m_concepts;
    zub::IndexedHashSet<Denotation<RoleTag>> m_roles;
    zub::RawVectorPool m_word_pool;
    std::shared_ptr<const qel::formalism::Repository> m_planning_repository;
    SearchWriters m_search_writers;
    std::atomic<const qel::formalism::Repository*> m_object_layer = nullptr;
    std::shared_ptr<const qel::formalism::Repository> m_object_layer_owner;
    std::atomic<bool> m_serves_several_tasks = false;
};

/// Makes denotation repositories numbered 0, 1, 2, ... per factory, so the
/// first repository of every factory has identity 0.
struct DenotationRepositoryFactory
{
    std::uint64_t next_index = 0;

    /// A new, empty repository over the planning domain's formalism layer
    /// (a domain taken from a task: that task's layer). `next_index` advances
    /// also when making the repository throws.
    std::shared_ptr<DenotationRepository> create(qel::formalism::planning::PlanningDomain planning_domain)
    {
        std::shared_ptr<const qel::formalism::Repository> planning_repository = planning_domain.get_repository();
        return std::make_shared<DenotationRepository>(std::move(planning_repository), next_index++);
    }
};

}
