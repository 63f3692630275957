#pragma once

// The definitions of the feature operations of operations.hpp, for the units
// that compile them once per family.

#include "kr/dl/complexity.hpp"
#include "kr/dl/semantics/evaluate.hpp"
#include "kr/dl/text_form.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/text_form.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <sstream>
#include <type_traits>

namespace talvo::kr::ps
{

template<>
inline constexpr const char* feature_keyword_v<kr::dl::ConceptTag> = "concept";
template<>
inline constexpr const char* feature_keyword_v<kr::dl::RoleTag> = "role";

/// Whether the feature form of family F indents its own head line: the Ext
/// family's, which module texts write at their level; the other families'
/// enclosing printers indent the head themselves.
template<typename F>
inline constexpr bool feature_form_indents_head_v = std::is_same_v<F, ExtFamilyTag>;

template<typename T, typename R, typename F, typename X>
FeatureValue<X> feature_value(const R& repository, ConcreteFeatureIndex<F, X> feature, const kr::dl::semantics::EvaluationContext<F, T>& context)
{
    const auto& constructors = *repository.get_dl_repository();
    const auto denotation = kr::dl::semantics::evaluate(constructors, repository[feature].feature, context);
    return denotation.get_data().value;
}

template<typename R, typename F, typename X>
void print_feature(std::ostream& out, const R& repository, ConcreteFeatureIndex<F, X> feature)
{
    const auto& record = repository[feature];
    if constexpr (feature_form_indents_head_v<F>)
    {
        write_indentation(out);
    }
    out << "(:" << feature_keyword_v<X> << '\n';
    {
        IndentScope scope(out);
        write_name_line(out, "symbol", record.symbol.view());
        write_indentation(out);
        out << "(:expression " << fmt::format("{}", kr::dl::view_of(*repository.get_dl_repository(), record.feature)) << ")\n";
    }
    write_indentation(out);
    out << ')';
}

template<typename R, typename F, typename X>
std::uint64_t feature_complexity(const R& repository, ConcreteFeatureIndex<F, X> feature)
{
    return kr::dl::syntactic_complexity(kr::dl::view_of(*repository.get_dl_repository(), repository[feature].feature));
}

template<typename R, typename F, typename X>
std::string feature_text(const R& repository, ConcreteFeatureIndex<F, X> feature)
{
    std::ostringstream out;
    print_feature(out, repository, feature);
    return std::move(out).str();
}

}
