#pragma once

#include "kr/families.hpp"

namespace talvo::kr::dl
{

/// The store of one family's constructors. Its tables are added with the
/// constructor kinds; it is owned by shared pointers and never copied or moved.
template<typename F>
class BasicConstructorRepository
{
public:
    BasicConstructorRepository() = default;
    BasicConstructorRepository(const BasicConstructorRepository&) = delete;
    BasicConstructorRepository& operator=(const BasicConstructorRepository&) = delete;
};

}
