#pragma once

#include "qel/formalism/repository.hpp"

#include <cstdint>
#include <string>

/// Adds a predicate of kind S to a formalism layer (or finds the equal one).
template<typename S>
zub::Index<qel::formalism::Predicate<S>> add_predicate(qel::formalism::Repository& layer, const std::string& name, std::uint32_t arity)
{
    zub::Data<qel::formalism::Predicate<S>> record;
    record.name = zub::String(name);
    record.arity = arity;
    return layer.get_or_create(record).first;
}

/// Adds an object to a formalism layer (or finds the equal one).
inline zub::Index<qel::formalism::ObjectSymbol> add_object(qel::formalism::Repository& layer, const std::string& name)
{
    zub::Data<qel::formalism::ObjectSymbol> record { zub::String(name) };
    return layer.get_or_create(record).first;
}
