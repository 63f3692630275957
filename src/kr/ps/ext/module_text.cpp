#include "kr/ps/ext/module_text.hpp"

#include "kr/ps/ext/text_form.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/text_form.hpp"

#include <sstream>

namespace talvo::kr::ps::ext
{

namespace
{
using ExtRepository = ps::Repository<ExtFamilyTag>;

std::string_view module_name(const ExtRepository& repository, zub::Index<Module> module)
{
    return repository[repository[module].symbol].name.view();
}

/// " (:<word> <name>)" for each declaration of the list, in order.
template<typename D>
void write_declarations(std::ostream& out, const ExtRepository& repository, const char* word, const zub::Vector<zub::Index<D>>& declarations)
{
    const auto& constructors = *repository.get_dl_repository();
    for (const auto declaration : declarations)
    {
        out << " (:" << word << ' ' << constructors[declaration].name.view() << ')';
    }
}

/// The form of each feature of the list, each on its own line.
template<typename X>
void write_features(std::ostream& out, const ExtRepository& repository, const zub::Vector<zub::Index<Feature<ExtFamilyTag, X>>>& features)
{
    for (const auto feature : features)
    {
        print_feature(out, repository, concrete_feature_of(repository, feature));
        out << '\n';
    }
}

/// One rule of a non-empty group: the symbol and the memory lines of its
/// leading variant, then the body of every variant in order.
void print_rule_group(std::ostream& out, const ExtRepository& repository, const RuleGroups::value_type& group)
{
    const auto leading = group[0];
    write_indentation(out);
    out << "(:rule\n";
    {
        IndentScope rule_scope(out);
        write_indentation(out);
        out << "(:symbol " << repository[leading].symbol.view() << ")\n";
        write_indentation(out);
        out << "(:expression\n";
        {
            IndentScope expression_scope(out);
            print_memory_lines(out, repository, leading);
            for (const auto variant : group)
            {
                print_rule_body(out, repository, variant);
                out << '\n';
            }
        }
        write_indentation(out);
        out << ")\n";
    }
    write_indentation(out);
    out << ")\n";
}
}

void print_module(std::ostream& out, const ExtRepository& repository, zub::Index<Module> module)
{
    const auto& record = repository[module];
    write_indentation(out);
    out << "(:module\n";
    {
        IndentScope module_scope(out);
        write_indentation(out);
        out << "(:symbol " << repository[record.symbol].name.view() << ")\n";
        write_indentation(out);
        out << "(:arguments";
        write_declarations(out, repository, "concept", record.concept_arguments);
        write_declarations(out, repository, "role", record.role_arguments);
        write_declarations(out, repository, "boolean", record.boolean_arguments);
        write_declarations(out, repository, "numerical", record.numerical_arguments);
        out << ")\n";
        write_indentation(out);
        out << "(:registers";
        write_declarations(out, repository, "concept", record.concept_registers);
        write_declarations(out, repository, "role", record.role_registers);
        out << ")\n";
        write_indentation(out);
        out << "(:entry " << repository[record.entry_memory_state].name.view() << ")\n";
        write_indentation(out);
        out << "(:memory";
        for (const auto memory_state : record.memory_states)
        {
            out << ' ' << repository[memory_state].name.view();
        }
        out << ")\n";
        write_indentation(out);
        out << "(:features\n";
        {
            IndentScope features_scope(out);
            write_features(out, repository, record.concept_features);
            write_features(out, repository, record.role_features);
            write_features(out, repository, record.boolean_features);
            write_features(out, repository, record.numerical_features);
        }
        write_indentation(out);
        out << ")\n";
        write_indentation(out);
        out << "(:rules\n";
        {
            IndentScope rules_scope(out);
            for (const auto& group : record.memory_transitions)
            {
                if (!group.empty())
                {
                    print_rule_group(out, repository, group);
                }
            }
        }
        write_indentation(out);
        out << ")\n";
    }
    write_indentation(out);
    out << ')';
}

void print_program(std::ostream& out, const ExtRepository& repository, zub::Index<ModuleProgram> program)
{
    const auto& record = repository[program];
    write_indentation(out);
    out << "(:program\n";
    {
        IndentScope program_scope(out);
        write_indentation(out);
        out << "(:entry " << module_name(repository, record.entry_module) << ")\n";
        for (const auto module : record.modules)
        {
            print_module(out, repository, module);
            out << '\n';
        }
    }
    write_indentation(out);
    out << ')';
}

std::string_view get_name(const ModuleView& module) { return module_name(module.get_repository(), module.get_index()); }

std::uint64_t syntactic_complexity(const ExtRepository& repository, zub::Index<Module> module)
{
    const auto& record = repository[module];
    std::uint64_t complexity = 0;
    const auto add = [&](const auto& features)
    {
        for (const auto feature : features)
        {
            complexity += feature_complexity(repository, concrete_feature_of(repository, feature));
        }
    };
    add(record.concept_features);
    add(record.role_features);
    add(record.boolean_features);
    add(record.numerical_features);
    return complexity;
}

std::uint64_t syntactic_complexity(const ExtRepository& repository, zub::Index<ModuleProgram> program)
{
    std::uint64_t complexity = 0;
    for (const auto module : repository[program].modules)
    {
        complexity += syntactic_complexity(repository, module);
    }
    return complexity;
}

std::string text_of(const ExtRepository& repository, zub::Index<Module> module)
{
    std::ostringstream out;
    print_module(out, repository, module);
    return std::move(out).str();
}

std::string text_of(const ExtRepository& repository, zub::Index<ModuleProgram> program)
{
    std::ostringstream out;
    print_program(out, repository, program);
    return std::move(out).str();
}

std::ostream& operator<<(std::ostream& out, const ModuleView& module)
{
    print_module(out, module.get_repository(), module.get_index());
    return out;
}

std::ostream& operator<<(std::ostream& out, const ModuleProgramView& program)
{
    print_program(out, program.get_repository(), program.get_index());
    return out;
}

}
