#pragma once

// What the policy readers share about condition and effect atoms: which
// concrete kind an atom's word names for a feature of one kind, and the
// interning of an atom as its kind record, concrete variant and variant.

#include "foundation/index.hpp"
#include "foundation/type_list.hpp"
#include "kr/ps/conditions.hpp"
#include "kr/ps/features.hpp"
#include "reader/family_keywords.hpp"

#include <cstddef>
#include <string_view>

namespace talvo::kr::ps::reading
{

/// The reader's category of a feature kind.
template<typename X>
inline constexpr reader::Category category_of_v = kr::dl::reader_category_v<FeatureCategory<X>>;

/// The position in `Kinds` (a list of concrete condition or effect types) of
/// the kind that `keyword` names for a feature of kind `feature`; the list's
/// size when none does.
template<typename Kinds>
std::size_t kind_position(std::string_view keyword, reader::Category feature)
{
    std::size_t found = Kinds::size;
    std::size_t position = 0;
    zub::for_each_type(Kinds {},
                       [&]<typename T>()
                       {
                           using Of = KindOf<T>;
                           if (found == Kinds::size && KindWords<typename Of::kind>::keyword == keyword && category_of_v<typename Of::feature> == feature)
                           {
                               found = position;
                           }
                           ++position;
                       });
    return found;
}

/// Interns the kind record at position `wanted` of `Kinds`, whose feature
/// `feature_of.template operator()<X>()` gives, then its concrete variant and
/// its variant.
template<typename Variant, typename Concrete, typename Kinds, typename R, typename FeatureOf>
zub::Index<Variant> intern_atom(R& repository, std::size_t wanted, const FeatureOf& feature_of)
{
    zub::Data<Concrete> concrete;
    std::size_t position = 0;
    zub::for_each_type(Kinds {},
                       [&]<typename T>()
                       {
                           if (position++ == wanted)
                           {
                               zub::Data<T> record;
                               record.feature = feature_of.template operator()<typename KindOf<T>::feature>();
                               concrete.variant = repository.get_or_create(record).first;
                           }
                       });
    zub::Data<Variant> variant;
    variant.variant = repository.get_or_create(concrete).first;
    return repository.get_or_create(variant).first;
}

}
