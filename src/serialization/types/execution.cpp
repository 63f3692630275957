#include "serialization/types/execution.hpp"

#include "kr/ps/ext/execution/errors.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "serialization/open_row.hpp"
#include "serialization/types/denotations.hpp"
#include "serialization/types/groups.hpp"
#include "serialization/types/planning_states.hpp"
#include "serialization/types/policy_declarations.hpp"

#include <boost/json/array.hpp>

#include <vector>

namespace zub::serialization::types
{
namespace ext = talvo::kr::ps::ext;

template<typename T>
using ExecutionRepository = ext::ExecutionRepository<T>;

namespace policy_declarations
{
/// What a stored field of an execution record writes: a record of the same
/// repository, a module, memory state or program of its Ext policy
/// repository, or a list of denotations of its denotation repository, in
/// list order.
template<typename T>
struct Describe<ExecutionRepository<T>>
{
    ExecutionRepository<T> const& repository;

    template<typename X>
    FieldValue operator()(Index<X> index) const
    {
        if constexpr (requires { repository[index]; })
            return { .kind = FieldKind::reference, .index = index.value, .repository = &repository, .target = &view_reference<X, ExecutionRepository<T>> };
        else
            return { .kind = FieldKind::reference,
                     .index = index.value,
                     .repository = repository.get_policy_repository().get(),
                     .target = &view_reference<X, ps::Repository<talvo::kr::ExtFamilyTag>> };
    }

    template<typename C>
    FieldValue operator()(const ext::DenotationIndexList<C>& list) const
    {
        using talvo::kr::dl::semantics::Denotation;
        using talvo::kr::dl::semantics::DenotationRepository;
        return index_list(list, repository.get_denotation_repository().get(), &view_reference<Denotation<C>, DenotationRepository>);
    }
};
}

namespace
{
using policy_declarations::field;

using talvo::kr::dl::semantics::DenotationRepository;
using talvo::kr::dl::semantics::resolve_member;

boost::json::value slot_value(Dictionaries::Archive const& archive, const DenotationRepository& denotations, ext::ObjectIndex object)
{
    return object_reference(archive, resolve_member(denotations, object.value));
}

boost::json::value slot_value(Dictionaries::Archive const& archive, const DenotationRepository& denotations, const ext::ObjectPair& pair)
{
    boost::json::array objects;
    objects.reserve(2);
    objects.push_back(object_reference(archive, resolve_member(denotations, pair.first.value)));
    objects.push_back(object_reference(archive, resolve_member(denotations, pair.second.value)));
    return objects;
}

/// One register kind: exactly one entry per register in identifier order,
/// the object (a concept register) or the pair of objects (a role register)
/// it holds, each resolved as the denotation repository resolves the members
/// of its denotations (`resolve_member`), or null for an empty register.
template<typename T, auto Member>
void write_registers(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<ExecutionView<ext::RegisterValues, T> const*>(value);
    const auto& slots = view.get_data().*Member;
    const auto& denotations = *view.get_repository().get_denotation_repository();
    boost::json::array entries;
    entries.reserve(ext::register_count);
    for (const auto& slot : slots.slots)
    {
        if (slot.has_value())
            entries.push_back(slot_value(archive, denotations, *slot));
        else
            entries.emplace_back(nullptr);
    }
    archive.row[name] = std::move(entries);
}

/// The call stack's columns before "caller", which comes last.
template<typename T>
constexpr auto frame_columns(auto caller)
{
    using X = ext::CallStack;
    using R = ExecutionRepository<T>;
    return std::array { field<X, R, &Data<X>::module>("module"),
                        field<X, R, &Data<X>::memory_state>("memory_state"),
                        field<X, R, &Data<X>::registers>("registers"),
                        field<X, R, &Data<X>::arguments>("arguments"),
                        Column { "caller", caller } };
}

/// "caller": null for the outermost frame, else the reference of the
/// caller's row in the same table. The chain of callers is written frame by
/// frame, not by nesting: each new caller's row is reserved after the row of
/// the frame it called, its other columns are written, and the walk moves on
/// to its own caller unless that one has a row already; the rows are stored
/// once the chain ends, so a failure anywhere leaves every row of the chain
/// null, as nested writes would. Callers are interned before the frames they
/// call, so a caller whose index is not below its frame's means a chain that
/// may never end: `std::logic_error` "Call stack caller chain is not
/// finite.".
template<typename T>
void write_caller(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    using V = ExecutionView<ext::CallStack, T>;
    const NativeType& type = native_type_of<V>();
    const auto other_columns = type.columns.first(type.columns.size() - 1);
    std::vector<OpenRow> chain;
    for (V frame = *static_cast<V const*>(value);;)
    {
        auto& row = chain.empty() ? archive.row : chain.back().archive.row;
        const auto& caller = frame.get_data().caller;
        if (!caller.has_value())
        {
            row[name] = nullptr;
            break;
        }
        if (!(caller->value < frame.index.value))
            ext::throw_caller_chain_not_finite();
        const V next(frame.get_repository(), *caller);
        auto opened = open_row(archive, type, &next);
        row[name] = opened.reference;
        if (!opened.inserted)
            break;
        for (const auto& column : other_columns)
        {
            if (opened.archive.includes(column.name))
                column.write(opened.archive, column.name, &next);
        }
        chain.push_back(std::move(opened));
        frame = next;
    }
    for (auto& row : chain)
        store_row(row);
}

/// The columns of the four records of tag T in schema order, and their
/// declarations.
template<typename T>
struct Columns
{
    using R = ExecutionRepository<T>;
    using Registers = ext::RegisterValues;
    using Arguments = ext::CallArguments;
    using State = ext::ExecutionState<T>;

    static constexpr std::array registers { Column { "concept_values", &write_registers<T, &Data<Registers>::concept_values> },
                                            Column { "role_values", &write_registers<T, &Data<Registers>::role_values> } };
    static constexpr std::array arguments { field<Arguments, R, &Data<Arguments>::concept_arguments>("concept_arguments"),
                                            field<Arguments, R, &Data<Arguments>::role_arguments>("role_arguments"),
                                            field<Arguments, R, &Data<Arguments>::boolean_arguments>("boolean_arguments"),
                                            field<Arguments, R, &Data<Arguments>::numerical_arguments>("numerical_arguments") };
    static constexpr auto call_stack = frame_columns<T>(&write_caller<T>);
    /// "state": the planning state that the state repository registered
    /// under the stored index, its view released once the column is written;
    /// "phase": the name of the phase, through the enumeration's declaration.
    static constexpr std::array execution_state { column<ExecutionView<State, T>, &ext::get_state<T>>("state"),
                                                  field<State, R, &Data<State>::program>("program"),
                                                  column<ExecutionView<State, T>, &ext::get_phase<T>>("phase"),
                                                  field<State, R, &Data<State>::call_stack>("call_stack") };

    static constexpr std::array<NativeType, 4> declarations() noexcept
    {
        return { table_type<ExecutionView<Registers, T>>(registers),
                 table_type<ExecutionView<Arguments, T>>(arguments),
                 table_type<ExecutionView<ext::CallStack, T>>(call_stack),
                 table_type<ExecutionView<State, T>>(execution_state) };
    }
};

constexpr std::array<NativeType, 8> all_declarations()
{
    const auto ground = Columns<qel::GroundTag>::declarations();
    const auto lifted = Columns<qel::LiftedTag>::declarations();
    return { ground[0], ground[1], ground[2], ground[3], lifted[0], lifted[1], lifted[2], lifted[3] };
}
}

constinit std::array<NativeType, 2 * ExecutionRecords<qel::GroundTag>::size> const execution_declarations = all_declarations();

constinit NativeType const execution_phase = enumeration_type<ext::ExecutionPhase, static_cast<std::string_view (*)(ext::ExecutionPhase)>(&ext::to_string)>();

std::span<NativeType const* const> execution_record_types()
{
    static constexpr NativeType const* members[] = { &execution_declarations[0], &execution_declarations[1], &execution_declarations[2],
                                                     &execution_declarations[3], &execution_declarations[4], &execution_declarations[5],
                                                     &execution_declarations[6], &execution_declarations[7] };
    return members;
}

}
