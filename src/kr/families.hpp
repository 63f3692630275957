#pragma once

namespace talvo::kr
{

/// The description-logic families: Base, Ext (Base plus register and argument
/// kinds) and Uns (Base plus comparisons, constants, connectives, arithmetic).
struct BaseFamilyTag
{
};
struct ExtFamilyTag
{
};
struct UnsFamilyTag
{
};

}
