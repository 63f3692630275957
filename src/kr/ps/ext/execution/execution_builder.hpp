#pragma once

namespace talvo::kr::ps::ext
{

/// Lends the working records in which execution records are assembled before
/// they are interned (one pool per record kind, added with the records).
/// Neither copied nor moved.
template<typename T>
class ExecutionBuilder
{
public:
    ExecutionBuilder() = default;
    ExecutionBuilder(const ExecutionBuilder&) = delete;
    ExecutionBuilder& operator=(const ExecutionBuilder&) = delete;
};

}
