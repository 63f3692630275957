#pragma once

// The records that a policy repository refuses to intern although their
// fields allow them: those that would act otherwise than their text says, so
// that the text would read back as another record or the record would mix up
// values at run time. Each check reads the records that the given one names
// and skips what names nothing stored (an index its table does not hold, an
// empty variant): such a record fails when it is read or run, as before. A
// check reads and interns nothing else, and throws the errors of
// `kr/ps/record_errors.hpp`; `BasicRepository::get_or_create` calls it before
// it stores anything.

#include "foundation/data.hpp"
#include "kr/ps/repository_fwd.hpp"

namespace talvo::kr::ps
{

/// A module must not name two registers or two arguments of one category
/// that share a value: more registers of a kind than there are slots
/// (`throw_too_many_registers`), two registers of one slot or two arguments
/// of one identifier among those it declares and those its rules and the
/// constructors of its features name (`throw_shared_identifier`); its k-th
/// argument of a category has the identifier k (`throw_argument_out_of_place`).
/// What its text names by a name must be what it declares under that name:
/// no feature, register or argument of a declared one's kind and name that
/// it does not declare (`throw_not_the_declared`). The rule variants of one
/// group have its first one's symbol and memory states
/// (`throw_group_variant_differs`).
void check_record(const Repository<ExtFamilyTag>& repository, const zub::Data<ext::Module>& module);

/// A program must not hold two modules of one symbol, its entry module
/// among them (`throw_defined_twice` "Module"): a call reaches a module by
/// its symbol. A module listed again, and an entry module that is not
/// listed, stay allowed.
void check_record(const Repository<ExtFamilyTag>& repository, const zub::Data<ext::ModuleProgram>& program);

/// What a sketch's rules name by a symbol must be what the sketch declares
/// under that symbol: no feature of a declared one's kind and symbol that it
/// does not declare (`throw_not_the_declared`).
void check_record(const Repository<BaseFamilyTag>& repository, const zub::Data<base::Sketch>& sketch);

}
