// A small interned type bound with the foundation's class recipe and the
// stored-value converters, so that the tests can exercise them from Python.
#include "foundation/formalism/object_list_view.hpp"
#include "foundation/formalism/repository.hpp"
#include "foundation/indexed_hash_set.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/object_list_caster.hpp"
#include "foundation/python/string_caster.hpp"
#include "foundation/python/variant_caster.hpp"
#include "foundation/python/vector_caster.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <memory>
#include <string>
#include <vector>

namespace nb = nanobind;

namespace probe
{
// An empty tag that only serves as a type key: it is the parameter of the Object alias and of the
// relation repository.
struct ObjectTag
{
};
// Holds nothing itself. An item's fields live in the zub::Data specialisation below, and code
// refers to an item by zub::Index<Item>.
struct Item
{
};
using Object = zub::formalism::Object<ObjectTag>;
using Formalism =
    zub::formalism::Repository<zub::formalism::ConcurrentSymbolRepository<Object>, zub::formalism::ConcurrentRelationRepository<ObjectTag>>;
}

// The stored record of an item. The specialisation has to stand before Repository, whose members
// and inline bodies already use the complete type.
template<>
struct zub::Data<probe::Item> : zub::comparison::Mixin<zub::Data<probe::Item>>
{
    // Left out of identifying_members, because the position of a record says nothing about its
    // content.
    zub::Index<probe::Item> index;
    zub::String name;
    bool polarity = false;
    zub::Index<probe::Item> parent;
    zub::Vector<zub::Index<probe::Object>> objects;
    // Holds one of two index types with different owners: an item index is looked up in the
    // Repository, an object index in its formalism.
    zub::Variant<zub::Index<probe::Item>, zub::Index<probe::Object>> link;

    // Returns a tuple of references, so it copies nothing and is valid only while the record
    // lives. Records named "a" with polarity true and false differ here. A new field that tells
    // items apart must be added to this list.
    auto identifying_members() const { return std::tie(name, polarity, parent, objects, link); }
};

namespace probe
{
/// Interns items; its objects live in a task layer over a domain layer.
class Repository
{
public:
    Repository(std::uint64_t identity, std::shared_ptr<const Formalism> formalism) : m_identity(identity), m_formalism(std::move(formalism)) {}

    std::uint64_t get_index() const noexcept { return m_identity; }
    // Dereferences the pointer without a check, so the constructor must be given a non-null
    // formalism, as make_repository does.
    const Formalism& get_formalism() const noexcept { return *m_formalism; }
    const zub::Data<Item>& operator[](zub::Index<Item> index) const { return m_items[index]; }

    // The insertion result's first part is the index, so the caller gets a view whether or not the
    // record was new. The view is built over this repository and must not outlive it.
    zub::View<zub::Index<Item>, Repository> get_or_create(zub::Data<Item>& data) { return { *this, m_items.insert(data).first }; }

private:
    std::uint64_t m_identity;
    // Shared ownership keeps the formalism alive for the list views that point into it.
    std::shared_ptr<const Formalism> m_formalism;
    zub::IndexedHashSet<Item> m_items;
};

// With constants ["a"] and objects ["b"], "a" goes into the domain and "b" into the task. Only the
// task is returned, with the domain handed to it as its parent. Each call makes a new pair of
// layers.
std::shared_ptr<Formalism> make_layers(const std::vector<std::string>& constants, const std::vector<std::string>& objects)
{
    auto domain = std::make_shared<Formalism>(100);
    for (const auto& name : constants)
    {
        zub::Data<Object> object { zub::String(name) };
        domain->get_or_create(object);
    }
    auto task = std::make_shared<Formalism>(101, domain);
    for (const auto& name : objects)
    {
        zub::Data<Object> object { zub::String(name) };
        task->get_or_create(object);
    }
    return task;
}

std::shared_ptr<Repository> make_repository(std::uint64_t identity, const std::vector<std::string>& constants, const std::vector<std::string>& objects)
{
    // The formalism becomes const here, so its objects must all be interned before this point.
    return std::make_shared<Repository>(identity, make_layers(constants, objects));
}

zub::String echo_string(const zub::String& text) { return text; }
std::string describe_string(const zub::String&) { return "str"; }
std::string describe_int(int) { return "int"; }
zub::Vector<zub::Index<Object>> echo_objects(const zub::Vector<zub::Index<Object>>& objects) { return objects; }
}

// Object indices belong to the formalism, not to the probe repository, so this field needs its own
// pairing of list and owner.
template<>
struct zub::python::FieldView<probe::Repository, zub::Vector<zub::Index<probe::Object>>>
{
    static zub::formalism::ObjectListView<probe::Formalism, probe::ObjectTag> make(const probe::Repository& repository,
                                                                                   const zub::Vector<zub::Index<probe::Object>>& objects)
    {
        // Both are pointers to existing data, nothing is copied: the repository and the stored
        // record must outlive the view.
        return { &repository.get_formalism(), &objects };
    }
};

template<>
struct fmt::formatter<zub::View<zub::Index<probe::Item>, probe::Repository>> : fmt::formatter<std::string_view>
{
    auto format(const zub::View<zub::Index<probe::Item>, probe::Repository>& view, format_context& context) const
    {
        const auto& data = view.get_data();
        // The name is printed quoted and escaped, the polarity as a word: name "a" with polarity
        // true gives (item "a" true).
        return fmt::format_to(context.out(), "(item {:?} {})", data.name.view(), data.polarity);
    }
};

template<>
struct fmt::formatter<zub::View<zub::Index<probe::Object>, probe::Formalism>> : fmt::formatter<std::string_view>
{
    auto format(const zub::View<zub::Index<probe::Object>, probe::Formalism>& view, format_context& context) const
    {
        // Writes the bare name without quotes. The inherited parse accepts string options such as
        // a width, but this direct write does not apply them.
        return fmt::format_to(context.out(), "{}", view.get_data().name.view());
    }
};

NB_MODULE(_foundation_probe, m)
{
    using namespace probe;
    using zub::python::field;
    using ItemData = zub::Data<Item>;

    zub::python::bind_index<Object>(m, "ObjectIndex");
    zub::python::bind_view<Object, Formalism>(m, "Object");
    zub::python::bind_class_triple<Item, Repository>(m,
                                                     "Item",
                                                     field("name", &ItemData::name),
                                                     field("polarity", &ItemData::polarity),
                                                     field("parent", &ItemData::parent),
                                                     field("objects", &ItemData::objects),
                                                     field("link", &ItemData::link));

    // No constructor is bound, so Python gets a repository from make_repository. The keep_alive
    // makes each returned view hold its repository.
    nb::class_<Repository>(m, "Repository")
        .def("get_index", &Repository::get_index)
        .def("get_or_create", &Repository::get_or_create, nb::arg("data"), nb::keep_alive<0, 1>());
    m.def("make_repository", &make_repository, nb::arg("identity"), nb::arg("constants"), nb::arg("objects"));
    m.def("echo_string", &echo_string, nb::arg("text"));
    // Both functions share one Python name, so the argument converters decide which overload runs,
    // and the returned word shows which one accepted the value.
    m.def("describe", &describe_string, nb::arg("value"));
    m.def("describe", &describe_int, nb::arg("value"));
    m.def("echo_objects", &echo_objects, nb::arg("objects"));
}
