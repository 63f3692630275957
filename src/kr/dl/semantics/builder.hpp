#pragma once

namespace talvo::kr::dl::semantics
{

/// The pools of working records and keys that evaluation borrows, so that it
/// allocates nothing once they have grown (the pools come with the
/// evaluation). Neither copied nor moved.
class Builder
{
public:
    Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
};

}
