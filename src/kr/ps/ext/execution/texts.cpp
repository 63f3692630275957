/*
 * Writes execution records as one-line text by appending to a single caller-supplied buffer. The
 * text of an execution state contains that of its call stack, and each frame in turn contains its
 * registers and arguments, so the writers call one another on the same string. Records are looked
 * up in the execution repository, while module names and memory states come from its policy
 * repository and denotations from its denotation repository. Caller chains are collected and
 * checked first, then written in a loop.
 */
#include "kr/ps/ext/execution/texts.hpp"

#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/ps/ext/execution/errors.hpp"
#include "kr/ps/ext/memory_state.hpp"
#include "kr/ps/ext/module_text.hpp"
#include "kr/ps/repository.hpp"
#include "qel/planning/action_view.hpp"

#include <iterator>
#include <vector>

namespace talvo::kr::ps::ext
{

std::string_view to_string(ExecutionPhase phase)
{
    switch (phase)
    {
        case ExecutionPhase::INTERNAL: return "INTERNAL";
        case ExecutionPhase::EXTERNAL: return "EXTERNAL";
    }
    // Reached when the value matches no enumerator, for instance after a cast from an integer;
    // without the throw, control would run off the end of a non-void function.
    throw_invalid_execution_phase();
}

namespace
{
void append_object(std::string& out, const ObjectView& object) { out += qel::formalism::planning::to_string(object); }

void append_slot(std::string& out, const std::optional<ObjectView>& slot)
{
    if (slot)
    {
        append_object(out, *slot);
    }
    else
    {
        out += "<nullopt>";
    }
}

void append_slot(std::string& out, const std::optional<ObjectPairView>& slot)
{
    if (slot)
    {
        out += '(';
        append_object(out, slot->first);
        out += ", ";
        append_object(out, slot->second);
        out += ')';
    }
    else
    {
        out += "<nullopt>";
    }
}

// Overload resolution on the slot type picks the single-object or the pair form. Unset slots are
// written too, so a position in the text equals the register number: with only slot 1 set to b,
// the list starts "[<nullopt>, b".
template<typename Slots>
void append_slots(std::string& out, const Slots& slots)
{
    out += '[';
    // Empty before the first element and ", " afterwards, so there is no leading or trailing
    // separator and an empty list gives "[]".
    const char* separator = "";
    for (const auto& slot : slots)
    {
        out += separator;
        append_slot(out, slot);
        separator = ", ";
    }
    out += ']';
}

template<typename C, typename T>
void append_arguments(std::string& out, const ExecutionRepository<T>& repository, const DenotationIndexList<C>& list)
{
    out += '[';
    const auto& denotations = *repository.get_denotation_repository();
    const char* separator = "";
    for (const auto index : list)
    {
        out += separator;
        // Each denotation view is built, written and dropped in turn, with no vector of views in
        // between.
        out += kr::dl::semantics::to_string(kr::dl::semantics::DenotationView<C>(denotations, index));
        separator = ", ";
    }
    out += ']';
}

/// Every frame of the chain from `frame` outwards, checked to descend to
/// lower indices at every step, so that the chain ends.
template<typename T>
std::vector<zub::Index<CallStack>> caller_chain(const ExecutionRepository<T>& repository, zub::Index<CallStack> frame)
{
    // The chain starts with the frame itself, so it has at least one entry even without a caller.
    std::vector<zub::Index<CallStack>> chain { frame };
    for (const auto* record = &repository[frame]; record->caller.has_value(); record = &repository[*record->caller])
    {
        // The test comes before the caller is stored or looked up. Indices are finite and must
        // fall strictly, so a cycle cannot loop forever: frame 5 with caller 3 and then caller 0
        // gives 5, 3, 0, while a frame 5 naming 5 or 7 as its caller throws.
        if (!(record->caller->value < record->index.value))
        {
            throw_caller_chain_not_finite();
        }
        chain.push_back(*record->caller);
    }
    return chain;
}
}

template<typename T>
void append_text(std::string& out, const RegisterValuesView<T>& view)
{
    out += "RegisterValues(concepts=";
    append_slots(out, get_concept_values(view));
    out += ", roles=";
    append_slots(out, get_role_values(view));
    out += ')';
}

template<typename T>
void append_text(std::string& out, const CallArgumentsView<T>& view)
{
    const auto& repository = view.get_repository();
    const auto& record = view.get_data();
    out += "CallArguments(concepts=";
    append_arguments(out, repository, record.concept_arguments);
    out += ", roles=";
    append_arguments(out, repository, record.role_arguments);
    out += ", booleans=";
    append_arguments(out, repository, record.boolean_arguments);
    out += ", numericals=";
    append_arguments(out, repository, record.numerical_arguments);
    out += ')';
}

/// The frames' opening texts one after the other, then all closing
/// parentheses: a chain of any length is written without recursion.
template<typename T>
void append_text(std::string& out, const CallStackView<T>& view)
{
    const auto& repository = view.get_repository();
    // Must stay ahead of the first append, since a bad chain has to throw with the buffer
    // untouched.
    const auto chain = caller_chain(repository, view.get_index());
    const auto& policies = *repository.get_policy_repository();
    for (const auto frame : chain)
    {
        const auto& record = repository[frame];
        out += "CallStack(module=";
        out += get_name(ModuleView(policies, record.module));
        out += ", memory_state=";
        out += text_of(policies, record.memory_state);
        out += ", registers=";
        append_text(out, RegisterValuesView<T>(repository, record.registers));
        out += ", arguments=";
        append_text(out, CallArgumentsView<T>(repository, record.arguments));
        out += ", caller=";
    }
    // Only the outermost frame lacks a caller, so this is written once. Every frame left one
    // parenthesis open: a chain of three ends in "caller=<nullopt>)))".
    out += "<nullopt>";
    out.append(chain.size(), ')');
}

template<typename T>
void append_text(std::string& out, const ExecutionStateView<T>& view)
{
    const auto& record = view.get_data();
    out += "ExecutionState(state=";
    // Goes through the state repository rather than printing the stored number, so a state that
    // cannot be looked up fails here, with the opening text already in the buffer.
    out += std::to_string(get_state(view).get_index());
    out += ", program=";
    out += std::to_string(record.program.value);
    out += ", phase=";
    out += to_string(record.phase);
    out += ", call_stack=";
    append_text(out, CallStackView<T>(view.get_repository(), record.call_stack));
    out += ')';
}

// An empty prefix turns the header's extern declarations into definitions. They have to follow the
// template bodies above.
TALVO_KR_PS_EXT_EXECUTION_TEXTS(, qel::GroundTag)
TALVO_KR_PS_EXT_EXECUTION_TEXTS(, qel::LiftedTag)

}
