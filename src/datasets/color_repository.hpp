#pragma once

#include "datasets/color/color_records.hpp"
#include "datasets/color/color_signature.hpp"
#include "datasets/color/concurrent_indexed_hash_set.hpp"
#include "foundation/layer_links.hpp"
#include "foundation/repository_identity.hpp"
#include "qel/formalism/repository.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace talvo::datasets
{

/// The colours of equivalence-graph generation, shared by every generation
/// that receives the repository. A colour is the index of its signature in
/// the colour table; the two record tables hold the records from which the
/// initial colours of atoms and objects are made. Every look-up and insert may
/// run on several threads at once (see `ConcurrentIndexedHashSet`).
///
/// A repository keeps the planning-symbol repository it was made for alive.
/// It may continue a parent repository, whose colours it then sees and whose
/// numbering it continues.
class alignas(color_cache_line) ColorRepository : public zub::RepositoryIdentity<std::uint64_t>, public zub::LayerLinks<ColorRepository>
{
public:
    using AtomColorTable = ConcurrentIndexedHashSet<FixedRecordLayout<AtomColorRecord>>;
    using ObjectColorTable = ConcurrentIndexedHashSet<FixedRecordLayout<ObjectColorRecord>>;
    using ColorTable = ConcurrentIndexedHashSet<ColorSignatureLayout>;

    /// Signature tags of initial colours: a refined signature has odd length
    /// (previous colour, then pairs), an initial one is (tag, record).
    static constexpr std::uint32_t atom_record_tag = 0xFFFFFFFE;
    static constexpr std::uint32_t object_record_tag = 0xFFFFFFFF;

    ColorRepository(std::shared_ptr<qel::formalism::Repository> symbols, std::uint64_t identity, const ColorRepository* parent = nullptr) :
        RepositoryIdentity(identity),
        LayerLinks(parent),
        m_atom_records(parent ? &parent->m_atom_records : nullptr),
        m_object_records(parent ? &parent->m_object_records : nullptr),
        m_colors(parent ? &parent->m_colors : nullptr),
        m_symbols(std::move(symbols))
    {
    }

    /// The initial colour of an atom vertex.
    std::uint32_t get_or_create_atom_color(const AtomColorRecord& record)
    {
        const std::array<std::uint32_t, 2> signature { atom_record_tag, m_atom_records.get_or_create(record) };
        return m_colors.get_or_create(signature);
    }

    /// The initial colour of an object vertex.
    std::uint32_t get_or_create_object_color(const ObjectColorRecord& record)
    {
        const std::array<std::uint32_t, 2> signature { object_record_tag, m_object_records.get_or_create(record) };
        return m_colors.get_or_create(signature);
    }
    /// The colour of a refined signature: the previous colour followed by the
    /// sorted (edge label, neighbour colour) pairs.
    std::uint32_t get_or_create_color(std::span<const std::uint32_t> signature) { return m_colors.get_or_create(signature); }

    /// Colours of this repository, not counting a parent's.
    std::uint64_t get_num_colors() const noexcept { return m_colors.size(); }
    /// The identity number, as `get_index()` returns it.
    std::uint64_t get_identity() const noexcept { return get_index(); }
    const std::shared_ptr<qel::formalism::Repository>& get_symbols() const noexcept { return m_symbols; }

    const AtomColorTable& atom_records() const noexcept { return m_atom_records; }
    const ObjectColorTable& object_records() const noexcept { return m_object_records; }
    const ColorTable& colors() const noexcept { return m_colors; }

private:
    AtomColorTable m_atom_records;
    ObjectColorTable m_object_records;
    ColorTable m_colors;
    std::shared_ptr<qel::formalism::Repository> m_symbols;
};

}
