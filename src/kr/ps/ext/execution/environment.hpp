#pragma once

#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/evaluate.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "kr/task_context.hpp"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace talvo::kr::ps::ext
{

/// An entry of `EvaluationEnvironment::extra_scratch`.
struct ExtraScratchEntry
{
    std::uint64_t value;
    std::uint32_t count;
};
static_assert(sizeof(ExtraScratchEntry) == 16 && std::is_trivially_copyable_v<ExtraScratchEntry>);

/// What feature evaluation takes from a task context, and the working
/// storage every evaluation reuses (kept, with its capacity, between
/// evaluations). The builder and the denotation repository are the task
/// context's and are not owned: the task context must outlive the
/// environment. A copy shares them and copies the lists; a move takes the
/// lists over. One evaluation at a time, and nothing locks: the entries
/// from Python refuse while a search writes the builder or the repository
/// (`kr::SearchWriters`).
template<typename T>
class EvaluationEnvironment
{
public:
    /// The task context's `dl_builder` and the repository its
    /// `dl_denotation_repository` points to; nothing ties `program` to the
    /// task context.
    EvaluationEnvironment(TaskContext<T>& task_context, const ExtPolicyView<ModuleProgram>& program) :
        builder(task_context.dl_builder),
        denotation_repository(*task_context.dl_denotation_repository),
        program(program)
    {
    }

    kr::dl::semantics::Builder& builder;
    kr::dl::semantics::DenotationRepository& denotation_repository;
    /// The evaluation engine's working lists, handed to it on every evaluation.
    kr::dl::semantics::DistanceBuffers scratch;
    /// Empty; nothing here reads or writes it.
    std::vector<ExtraScratchEntry> extra_scratch;
    ExtPolicyView<ModuleProgram> program;
};

}
