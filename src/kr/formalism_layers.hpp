#pragma once

// How the formalism layers that kr values are made over relate. A planning
// domain read from its text has a layer without parent; each task read from
// it has a layer below the domain's that holds the task's objects, and a
// domain taken from a task (`task.domain`) resolves through that task's
// layer. A value made over a layer names the symbols and objects of that
// layer and of its parents only.

#include "qel/formalism/repository.hpp"

namespace talvo::kr
{

/// Whether `layer` is `own` or one of its parents (at any depth).
inline bool is_layer_or_parent(const qel::formalism::Repository* layer, const qel::formalism::Repository* own) noexcept
{
    for (; own != nullptr; own = own->get_parent())
    {
        if (own == layer)
        {
            return true;
        }
    }
    return false;
}

/// Whether the two layers belong to one reading of a planning domain (they
/// lie below one layer without parent): two tasks read from one domain, or a
/// task and that domain. A refusal between such layers is one between tasks.
inline bool of_one_reading(const qel::formalism::Repository& one, const qel::formalism::Repository& other) noexcept
{
    const auto* root = &one;
    while (root->get_parent() != nullptr)
    {
        root = root->get_parent();
    }
    return is_layer_or_parent(root, &other);
}

}
