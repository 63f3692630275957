#include "datasets/color_repository_factory.hpp"

#include <new>
#include <utility>

namespace talvo::datasets
{

std::shared_ptr<ColorRepository> ColorRepositoryFactory::create(const qel::formalism::planning::PlanningDomain& planning_domain)
{
    return create(planning_domain.get_repository());
}

std::shared_ptr<ColorRepository> ColorRepositoryFactory::create(const qel::planning::Task<qel::GroundTag>& ground_task) { return create(ground_task.get_repository()); }

std::shared_ptr<ColorRepository> ColorRepositoryFactory::create(const qel::planning::Task<qel::LiftedTag>& lifted_task) { return create(lifted_task.get_repository()); }

std::shared_ptr<ColorRepository> ColorRepositoryFactory::create(std::shared_ptr<qel::formalism::Repository> symbols)
{
    // The identity is taken once the block exists: a failed allocation hands
    // out no number, and a number taken by a failed construction is not reused.
    void* block = ::operator new(sizeof(ColorRepository), std::align_val_t { alignof(ColorRepository) });
    const auto identity = m_next_identity++;
    ColorRepository* repository = nullptr;
    try
    {
        repository = ::new (block) ColorRepository(std::move(symbols), identity);
    }
    catch (...)
    {
        ::operator delete(block, std::align_val_t { alignof(ColorRepository) });
        throw;
    }
    return std::shared_ptr<ColorRepository>(repository);
}

}
