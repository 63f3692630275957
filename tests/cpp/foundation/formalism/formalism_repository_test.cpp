/*
 * Tests repositories stacked in layers, where a task layer extends a domain layer that no longer
 * changes. Symbols are interned into indices that run on from parent to child, and bindings, rows
 * of object indices, are numbered separately for each relation. A lookup starts at the given layer
 * and walks towards the parent, while the local functions refuse what the parent holds. Most tests
 * start from the Layers fixture; the last ones check the arithmetic of row storage and reading
 * while another thread appends.
 */
#include "error_text.hpp"
#include "foundation/formalism/repository.hpp"
#include "foundation/view.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace formalism_repository_test
{
namespace
{
// Empty types that serve only to tell the repository's symbol and relation kinds apart.
struct ObjectTag
{
};
struct Predicate
{
};
using Object = zub::formalism::Object<ObjectTag>;
}
}

// The record stored for a Predicate. It has to be specialized before the repository type below is
// used with it.
template<>
struct zub::Data<formalism_repository_test::Predicate> : zub::comparison::Mixin<zub::Data<formalism_repository_test::Predicate>>
{
    zub::Index<formalism_repository_test::Predicate> index;
    zub::String name;
    std::uint32_t arity = 0;
    // The index is left out, so a record without one still equals the interned record of the same
    // name and arity.
    auto identifying_members() const { return std::tie(name, arity); }
};

namespace formalism_repository_test
{
namespace
{
using Repository = zub::formalism::Repository<zub::formalism::ConcurrentSymbolRepository<Object, Predicate>,
                                              zub::formalism::ConcurrentRelationRepository<ObjectTag, Predicate>>;
using Binding = zub::Index<zub::formalism::RelationBinding<Predicate, ObjectTag>>;

zub::Index<Object> add_object(Repository& repository, const std::string& name)
{
    zub::Data<Object> object { zub::String(name) };
    return repository.get_or_create(object).first;
}

// Objects c0 and c1 get indices 0 and 1 in the domain, o2 and o3 get 2 and 3 in the task. The
// domain also holds the predicate with index 0 and its binding (0, 1) as row 0.
struct Layers
{
    std::shared_ptr<Repository> domain = std::make_shared<Repository>(10);
    std::shared_ptr<Repository> task;

    Layers()
    {
        add_object(*domain, "c0");
        add_object(*domain, "c1");
        zub::Data<Predicate> on;
        on.name = "on";
        on.arity = 2;
        domain->get_or_create(on);
        // Uses on.index, which the call before has filled in, so the two cannot be swapped.
        domain->get_or_create_binding(on.index, std::vector<std::uint32_t> { 0, 1 });
        // Creating a child freezes its parent, so everything the domain should hold must be added
        // before this line.
        task = std::make_shared<Repository>(11, domain);
        add_object(*task, "o2");
        add_object(*task, "o3");
    }
};
}

TEST(FormalismRepository, ChildLayersContinueTheParentsNumbering)
{
    Layers layers;
    EXPECT_EQ(layers.task->get_store<Object>().base(), 2u);
    // Found in the parent, so no index is used up and the next new object gets 4.
    EXPECT_EQ(add_object(*layers.task, "c1").value, 1u);
    EXPECT_EQ(add_object(*layers.task, "o4").value, 4u);
    EXPECT_EQ(layers.task->get_parent(), layers.domain.get());
    EXPECT_EQ(layers.task->get_second_link(), layers.domain.get());
    // A layer without a parent links to itself here, not to null.
    EXPECT_EQ(layers.domain->get_second_link(), layers.domain.get());
    EXPECT_TRUE(layers.domain->is_frozen());
    zub::Data<Object> late { zub::String("late") };
    // Adding a new symbol to a frozen layer throws and does not fall through to the child.
    EXPECT_THROW(layers.domain->get_or_create(late), std::logic_error);
}

TEST(FormalismRepository, LayeredLookUpsWalkToTheParent)
{
    Layers layers;
    const auto* task = layers.task.get();
    EXPECT_EQ((*task)[zub::Index<Object>(1)].name.view(), "c1");
    EXPECT_EQ((*task)[zub::Index<Object>(3)].name.view(), "o3");
    // Index 1 lies below the task's base of 2, so the walk moves on to the domain; index 3 stays
    // in the task.
    EXPECT_EQ(&Repository::find_layer<Object>(task, 1), layers.domain.get());
    EXPECT_EQ(&Repository::find_layer<Object>(task, 3), task);
    // The walk goes towards parents only, so the domain cannot see the task's object 3.
    EXPECT_EQ(message_of<std::out_of_range>([&] { Repository::find_layer<Object>(layers.domain.get(), 3); }),
              "Symbol index not found in any repository layer.");
    EXPECT_EQ(message_of<std::out_of_range>([&] { (*task)[zub::Index<Object>(4)]; }), "Symbol index not found in any repository layer.");
    EXPECT_EQ(message_of<std::out_of_range>([&] { (*task)[zub::Index<Object>()]; }), "Symbol index not found in any repository layer.");
    // A null layer ends the walk at once, with the same error as an unknown index.
    EXPECT_EQ(message_of<std::out_of_range>([&] { Repository::lookup<Object>(nullptr, 0); }), "Symbol index not found in any repository layer.");
    // Object 1 is visible from the task, but the local lookup does not ask the parent.
    EXPECT_EQ(message_of<std::out_of_range>([&] { task->get_local<Object>(1); }), "Symbol index not found in local repository.");

    const zub::View<zub::Index<Object>, Repository> view(*task, zub::Index<Object>(0));
    EXPECT_EQ(view.get_data().name.view(), "c0");
    const zub::View<zub::Index<Object>, Repository> other(*layers.domain, zub::Index<Object>(0));
    // A view compares its repository as well as its index, so the same object seen through two
    // layers gives unequal views.
    EXPECT_NE(view, other);
    EXPECT_TRUE(other < view);
}

TEST(FormalismRepository, BindingsAreFoundInTheLayerThatHoldsThem)
{
    Layers layers;
    const zub::Index<Predicate> on(0);
    // The domain already has this row, so the task returns the domain's binding and creates
    // nothing.
    const auto [in_domain, created] = layers.task->get_or_create_binding(on, std::vector<std::uint32_t> { 0, 1 });
    EXPECT_FALSE(created);
    EXPECT_EQ(in_domain, Binding(0, 0));
    const auto [in_task, task_created] = layers.task->get_or_create_binding(on, std::vector<std::uint32_t> { 2, 3 });
    EXPECT_TRUE(task_created);
    // The task's first own row follows the domain's single row 0 of this relation.
    EXPECT_EQ(in_task, Binding(0, 1));

    EXPECT_TRUE(layers.task->contains(in_task));
    // contains asks about this layer alone, although the lookup further down finds the same
    // binding through the parent.
    EXPECT_FALSE(layers.task->contains(in_domain));
    EXPECT_TRUE(layers.domain->contains(in_domain));
    // The largest relation and row numbers must give a plain false, without reading out of bounds.
    EXPECT_FALSE(layers.task->contains(Binding(0xFFFFFFFF, 0)));
    EXPECT_FALSE(layers.task->contains(Binding(0, 0xFFFFFFFF)));

    const auto row = (*layers.task)[in_domain];
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[1], 1u);
    EXPECT_EQ((*layers.task)[in_task][1], 3u);
    // Rows 0 and 1 exist, so 2 is the first row past the end.
    EXPECT_EQ(message_of<std::out_of_range>([&] { (*layers.task)[Binding(0, 2)]; }), "Relation binding index not found in any repository layer.");
    EXPECT_EQ(message_of<std::out_of_range>([&] { layers.task->get_local_row(in_domain); }), "Relation binding index not found in local repository.");
    // Relation 5 has no rows at all and must give the same error as a missing row.
    EXPECT_EQ(message_of<std::out_of_range>([&] { layers.task->get_local_row(Binding(5, 0)); }), "Relation binding index not found in local repository.");
}

TEST(FormalismRepository, SiblingLayersWithSeparateFirstRowsNeverShareABinding)
{
    Layers layers;
    const zub::Index<Predicate> on(0);
    const std::vector<std::uint32_t> objects { 1, 0 };
    // The siblings number their own rows from 2^24 and 2 * 2^24. Equal objects therefore get
    // different bindings, and a binding taken to the wrong sibling is reported as missing instead
    // of naming some other row.
    const auto first = std::make_shared<Repository>(12, layers.domain, 1u << 24);
    const auto second = std::make_shared<Repository>(13, layers.domain, 2u << 24);
    const auto in_first = first->get_or_create_binding(on, objects).first;
    const auto in_second = second->get_or_create_binding(on, objects).first;
    EXPECT_EQ(in_first, Binding(0, 1u << 24));
    EXPECT_EQ(first->get_or_create_binding(on, std::vector<std::uint32_t> { 1, 1 }).first, Binding(0, (1u << 24) + 1));
    EXPECT_EQ(in_second, Binding(0, 2u << 24));
    EXPECT_EQ((*first)[in_first][0], 1u);
    EXPECT_EQ((*second)[in_second][0], 1u);
    EXPECT_EQ(message_of<std::out_of_range>([&] { (*second)[in_first]; }), "Relation binding index not found in any repository layer.");
    EXPECT_EQ(message_of<std::out_of_range>([&] { second->get_local_row(in_first); }), "Relation binding index not found in local repository.");
    // Bindings the parent holds are still found through it, and a first row
    // below the parent's rows continues after them.
    EXPECT_EQ(first->get_or_create_binding(on, std::vector<std::uint32_t> { 0, 1 }).first, Binding(0, 0));
    const auto low = std::make_shared<Repository>(14, layers.domain, 0);
    EXPECT_EQ(low->get_or_create_binding(on, objects).first, Binding(0, 1));
}

TEST(FormalismRepository, RowSegmentArithmetic)
{
    using G = zub::formalism::RowGeometry;
    // Segment 0 holds rows 0 to 15 and segment 1 the 32 rows from 16 to 47, so row 47 has offset
    // 47 - 16 = 31 and row 48 opens segment 2.
    EXPECT_EQ(G::segment_of(0), 0u);
    EXPECT_EQ(G::segment_of(16), 1u);
    EXPECT_EQ(G::offset_in(16, 1), 0u);
    EXPECT_EQ(G::segment_of(47), 1u);
    EXPECT_EQ(G::offset_in(47, 1), 31u);
    EXPECT_EQ(G::segment_of(48), 2u);
    EXPECT_EQ(G::offset_in(48, 2), 0u);
    // Groups grow in the same way from size one: group 0 holds entry 0, group 1 holds 1 and 2, and
    // group 2 starts at 3. Entry 2 is thus at position 2 - 1 = 1 of its group.
    EXPECT_EQ(G::group_of(0), 0u);
    EXPECT_EQ(G::group_of(1), 1u);
    EXPECT_EQ(G::group_of(2), 1u);
    EXPECT_EQ(G::entry_in_group(2, 1), 1u);
    EXPECT_EQ(G::group_of(3), 2u);
    EXPECT_EQ(G::entry_in_group(3, 2), 0u);

    Repository repository(1);
    // No predicate was interned under 40; a binding needs just the relation's number.
    const zub::Index<Predicate> relation(40);
    for (std::uint32_t i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(repository.get_or_create_binding(relation, std::vector<std::uint32_t> { i, i + 1 }).first, Binding(40, i));
    }
    // Reads all rows again after the last insertion, so rows written before the storage grew must
    // still be found unchanged.
    for (std::uint32_t i = 0; i < 1000; ++i)
    {
        const auto row = repository[Binding(40, i)];
        ASSERT_EQ(row[0], i);
        ASSERT_EQ(row[1], i + 1);
    }
}

TEST(FormalismRepository, ReadersSeeAConsistentPrefixWhileAWriterAppends)
{
    auto repository = std::make_shared<Repository>(1);
    constexpr std::uint32_t count = 20000;
    std::thread writer(
        [&]
        {
            for (std::uint32_t i = 0; i < count; ++i)
            {
                add_object(*repository, "object" + std::to_string(i));
                // Spreads the rows over seven relations, each numbered from 0 on its own.
                repository->get_or_create_binding(zub::Index<Predicate>(i % 7), std::vector<std::uint32_t> { i });
            }
        });
    std::uint64_t checked = 0;
    while (checked < count)
    {
        // Each index below a size that the reader has seen must already be readable in full, so
        // the inner loop checks up to this size and then asks for a newer one.
        const auto size = repository->get_store<Object>().size();
        for (; checked < size; ++checked)
        {
            ASSERT_EQ((*repository)[zub::Index<Object>(static_cast<std::uint32_t>(checked))].name.view(), "object" + std::to_string(checked));
        }
    }
    writer.join();
    // Relation 3 received i = 3, 10, 17, 24, 31, 38, so its row 5 holds 38.
    EXPECT_EQ((*repository)[Binding(3, 5)][0], 38u);
}
}
