/*
 * Ties each numerical kind tag to its record type and keyword: the constant stores a number, the
 * operations store two numerical handles. Records hold operands only; the result is computed at
 * evaluation by the tag's `Arithmetic` specialisation.
 */
#pragma once

// The numerical kinds of the Uns family beyond the Base ones: record layout
// and keyword of each (`KindTraits`). Children are category handles of the
// same family.

#include "kr/dl/constructors.hpp"

#include <string_view>

namespace talvo::kr::dl
{

// The number is passed on unchanged at evaluation, so a stored 0xFFFFFFFF acts as infinite.
template<typename F>
struct KindTraits<Numerical<F, NumericalConstantTag>>
{
    using Layout = semantics::IdentifierData<Numerical<F, NumericalConstantTag>, unsigned int>;
    static constexpr std::string_view keyword = "n_const";
};

template<typename F>
struct KindTraits<Numerical<F, AddTag>>
{
    using Layout = semantics::BinaryData<Numerical<F, AddTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_add";
};

// Child order matters: 5 and 3 give 2, while 3 and 5 give 0, not a wrapped value.
template<typename F>
struct KindTraits<Numerical<F, SubTag>>
{
    using Layout = semantics::BinaryData<Numerical<F, SubTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_sub";
};

// 65536 times 65536 is 2^32, which no longer fits and gives infinite.
template<typename F>
struct KindTraits<Numerical<F, MulTag>>
{
    using Layout = semantics::BinaryData<Numerical<F, MulTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_mul";
};

// 7 by 2 gives 3; 0 by 0 gives infinite, as a zero divisor is tested before dividing.
template<typename F>
struct KindTraits<Numerical<F, DivTag>>
{
    using Layout = semantics::BinaryData<Numerical<F, DivTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_div";
};

template<typename F>
struct KindTraits<Numerical<F, MinTag>>
{
    using Layout = semantics::BinaryData<Numerical<F, MinTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_min";
};

template<typename F>
struct KindTraits<Numerical<F, MaxTag>>
{
    using Layout = semantics::BinaryData<Numerical<F, MaxTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_max";
};

}
