#pragma once

// The entry of every search that runs without the interpreter lock (the
// sketch search, the module-program search), written once over the search
// function: everything Python gives is converted and copied while the lock
// is held, the task's search context is marked busy and the policy
// repositories the search reads are marked read, the lock is released for
// the search, and the results are moved into a new Python object once the
// lock is held again.

#include "kr/ps/read_mark.hpp"
#include "kr/ps/repository.hpp"
#include "kr/python/call_without_lock.hpp"
#include "kr/search_guard.hpp"
#include "kr/search_writers.hpp"
#include "kr/task_context.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/shared_ptr.h>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace talvo::python
{
namespace nb = nanobind;

/// Copies of the members of a task context, and of its search context, that
/// the cycle collector may visit (see `shared_owner_slots.hpp`: a member is
/// visited only while it is its Python owner's only owner). A search copies
/// and drops such members without the interpreter lock; held from before the
/// lock is released until after it is taken again, these copies keep every
/// count above one meanwhile, so that the collector's view of the contexts
/// cannot change between its passes.
template<typename T>
class CollectorVisiblePins
{
public:
    explicit CollectorVisiblePins(const kr::TaskContext<T>& context) : m_domain_context(context.domain_context), m_search_context(context.search_context)
    {
        if (m_search_context)
        {
            const auto& search = *m_search_context;
            m_search_members = std::make_tuple(search.task, search.execution_context, search.axiom_evaluator, search.state_repository, search.successor_generator);
        }
    }

private:
    std::shared_ptr<kr::DomainContext> m_domain_context;
    std::shared_ptr<datasets::TaskSearchContext<T>> m_search_context;
    std::tuple<std::shared_ptr<qel::planning::Task<T>>,
               std::shared_ptr<zub::ExecutionContext>,
               std::shared_ptr<qel::planning::AxiomEvaluator<T>>,
               std::shared_ptr<qel::planning::StateRepository<T>>,
               std::shared_ptr<qel::planning::SuccessorGenerator<T>>>
        m_search_members;
};

/// Where a search evaluates and interns: into storage of its own (the sketch
/// search), or with its task context's `dl_builder`, `dl_denotation_repository`
/// and `execution_builder` (the module-program search), which Python reaches
/// as well.
enum class SearchStorage
{
    own,
    task_context,
};

/// For its lifetime, marks the description-logic builder and denotation
/// repository of a task context that a search of `SearchStorage::task_context`
/// writes (`kr::SearchWriters`): every entry from Python that would write one
/// refuses meanwhile. Its execution builder needs no mark: the entries that
/// take it refuse by the search context's busy mark, as it serves that task
/// context's execution repository alone. The task context must outlive it
/// (the search entry's handle does).
template<typename T>
class TaskContextWriteMarks
{
public:
    explicit TaskContextWriteMarks(const kr::TaskContext<T>& context) :
        m_dl_builder(context.dl_builder.search_writers()),
        m_dl_denotation_repository(context.dl_denotation_repository->search_writers())
    {
    }

private:
    kr::SearchWriteMark m_dl_builder;
    kr::SearchWriteMark m_dl_denotation_repository;
};

template<auto Search, SearchStorage Storage>
struct SearchEntry;

/// `call` refuses a subject made before its repository's last clear
/// (`zub::View::require_current`) and options whose classifier was
/// (`std::out_of_range` "The search options' classifier was made before its
/// repository was last cleared."), then runs `Search` on a copy of the
/// options (a setter running on another thread cannot tear them), with the
/// task's search context marked
/// for the length of the search (a second search over it, or an entry that
/// would register states or intern records into it, is refused with
/// `RuntimeError`), and with the policy repositories of the subject (the
/// sketch, the program) and of the options' classifier marked read, with
/// their constructor repositories (writes into them are refused with
/// `RuntimeError`); a search that writes its task context's working objects
/// (`SearchStorage::task_context`) marks them too (`TaskContextWriteMarks`).
/// The search gets a copy of the task context's handle: the entry's own
/// outlives it, so the handle's deleter, which takes the lock to release the
/// Python object, never runs on the search's side. Every exception of the search passes once the
/// lock is held again; a search stopped by the interrupt hook raises the
/// exception that the hook left pending (KeyboardInterrupt for Ctrl-C). The
/// members that the cycle collector may visit stay pinned for the whole call.
template<typename Results, typename T, typename Subject, typename Options, Results (*Search)(std::shared_ptr<kr::TaskContext<T>>, Subject, const Options&), SearchStorage Storage>
struct SearchEntry<Search, Storage>
{
    static Results call(std::shared_ptr<kr::TaskContext<T>> task_context, Subject subject, const Options& options)
    {
        const auto copy = options;
        subject.require_current();
        if (copy.classifier)
        {
            copy.classifier->require_current_held("The search options' classifier");
        }
        const CollectorVisiblePins<T> pins(*task_context);
        const kr::SearchContextMark mark(kr::search_context_key(*task_context->execution_repository));
        std::optional<TaskContextWriteMarks<T>> writes;
        if constexpr (Storage == SearchStorage::task_context)
        {
            writes.emplace(*task_context);
        }
        const kr::ps::PolicyReadMark subject_read(subject.get_repository());
        std::optional<kr::ps::PolicyReadMark> classifier_read;
        if (copy.classifier)
        {
            classifier_read.emplace(copy.classifier->get_repository());
        }
        return call_without_lock([&] { return Search(task_context, subject, copy); });
    }
};

}
