/*
 * Prints modules and module programs as indented, parenthesised text and adds up the complexity of
 * their features. Nesting is built from callbacks: a block writes its head, runs a body one level
 * deeper and writes its tail, so a program's body prints modules, whose bodies print features and
 * rules. Names and records are looked up in the policy repository, declarations in its constructor
 * repository. The string and stream forms at the end go through the same two printers.
 */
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

// Takes two look-ups, the module's record and then its symbol's, because a module stores only the
// index of its name.
std::string_view module_name(const ExtRepository& repository, zub::Index<Module> module)
{
    return repository[repository[module].symbol].name.view();
}

/// The stream, after the indentation of its level.
std::ostream& indented(std::ostream& out)
{
    write_indentation(out);
    return out;
}

/// Indentation and `head` (with its line end), what `body` writes one level
/// deeper, then indentation and `tail`.
template<typename Body>
void write_block(std::ostream& out, std::string_view head, const Body& body, std::string_view tail)
{
    // The head has to bring its own line end, as the body starts on a fresh line.
    indented(out) << head;
    {
        // The inner braces end this scope before the tail is written, which puts the closing
        // parenthesis back on the level of the head.
        IndentScope scope(out);
        body();
    }
    indented(out) << tail;
}

/// " (:<word> <name>)" for each declaration of the list, in order.
template<typename D>
void write_declarations(std::ostream& out, const ExtRepository& repository, std::string_view word, const zub::Vector<zub::Index<D>>& declarations)
{
    // Declaration indices refer to the constructor repository; looking them up in the policy
    // repository would be wrong.
    const auto& constructors = *repository.get_dl_repository();
    for (const auto declaration : declarations)
    {
        out << " (:" << word << ' ';
        write_optional_name_token(out, constructors[declaration].name.view());
        out << ')';
    }
}

/// The form of each feature of the list, each on its own line.
template<typename X>
void write_features(std::ostream& out, const ExtRepository& repository, const zub::Vector<zub::Index<Feature<ExtFamilyTag, X>>>& features)
{
    for (const auto feature : features)
    {
        // The feature printer is given no line end to write, so the one below separates the
        // features.
        print_feature(out, repository, concrete_feature_of(repository, feature));
        out << '\n';
    }
}

/// One rule of a non-empty group: the symbol and the memory lines of its
/// leading variant, then the body of every variant in order.
void print_rule_group(std::ostream& out, const ExtRepository& repository, const RuleGroups::value_type& group)
{
    // Needs a non-empty group, which the caller ensures by skipping empty ones.
    const auto leading = group[0];
    const auto expression = [&]
    {
        print_memory_lines(out, repository, leading);
        // The loop starts at the leading variant again, since only its memory lines have been
        // written so far. A group of three variants gives one symbol, one set of memory lines and
        // three bodies.
        for (const auto variant : group)
        {
            print_rule_body(out, repository, variant);
            out << '\n';
        }
    };
    // Captures by reference are fine in these callbacks, because each runs inside the block call
    // that receives it, while the locals are still alive.
    const auto rule = [&]
    {
        write_name_line(out, "symbol", repository[leading].symbol.view());
        write_block(out, "(:expression\n", expression, ")\n");
    };
    write_block(out, "(:rule\n", rule, ")\n");
}
}

void print_module(std::ostream& out, const ExtRepository& repository, zub::Index<Module> module)
{
    const auto& record = repository[module];
    const auto features = [&]
    {
        // The order concept, role, boolean, numerical is fixed here and repeated for the arguments
        // below; changing it changes the printed form.
        write_features(out, repository, record.concept_features);
        write_features(out, repository, record.role_features);
        write_features(out, repository, record.boolean_features);
        write_features(out, repository, record.numerical_features);
    };
    const auto rules = [&]
    {
        for (const auto& group : record.memory_transitions)
        {
            // An empty group has no leading variant to name it, so it leaves no trace in the text.
            if (!group.empty())
            {
                print_rule_group(out, repository, group);
            }
        }
    };
    const auto sections = [&]
    {
        write_name_line(out, "symbol", repository[record.symbol].name.view());
        // Arguments, registers and memory states each stay on one line, unlike the blocks below.
        // With nothing declared the line reads "(:arguments)".
        indented(out) << "(:arguments";
        write_declarations(out, repository, "concept", record.concept_arguments);
        write_declarations(out, repository, "role", record.role_arguments);
        write_declarations(out, repository, "boolean", record.boolean_arguments);
        write_declarations(out, repository, "numerical", record.numerical_arguments);
        out << ")\n";
        indented(out) << "(:registers";
        write_declarations(out, repository, "concept", record.concept_registers);
        write_declarations(out, repository, "role", record.role_registers);
        out << ")\n";
        write_name_line(out, "entry", repository[record.entry_memory_state].name.view());
        indented(out) << "(:memory";
        for (const auto memory_state : record.memory_states)
        {
            out << ' ';
            write_name_token(out, repository[memory_state].name.view());
        }
        out << ")\n";
        write_block(out, "(:features\n", features, ")\n");
        write_block(out, "(:rules\n", rules, ")\n");
    };
    // The closing parenthesis has no line end, so the text can stand alone or be embedded; a
    // program adds the line end after each module itself.
    write_block(out, "(:module\n", sections, ")");
}

void print_program(std::ostream& out, const ExtRepository& repository, zub::Index<ModuleProgram> program)
{
    const auto& record = repository[program];
    const auto modules = [&]
    {
        // The entry module is given by name only. Its full text appears only if the module is also
        // in the list that follows.
        write_name_line(out, "entry", module_name(repository, record.entry_module));
        for (const auto module : record.modules)
        {
            print_module(out, repository, module);
            out << '\n';
        }
    };
    write_block(out, "(:program\n", modules, ")");
}

std::string_view get_name(const ModuleView& module) { return module_name(module.get_repository(), module.get_index()); }

// Sums the complexity of every feature in the four lists, so features of complexity 3 and 4 give 7
// and a module without features gives 0. Rules, registers and memory states add nothing.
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
    // Modules are added independently: a feature used by two of them counts twice. The entry
    // module counts only through its place in this list.
    for (const auto module : repository[program].modules)
    {
        complexity += syntactic_complexity(repository, module);
    }
    return complexity;
}

std::string text_of(const ExtRepository& repository, zub::Index<Module> module)
{
    // A local stream keeps the text apart from any output the caller has under way.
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
    // Prints straight into the given stream without building a string first, and leaves the output
    // without a final line end.
    print_module(out, module.get_repository(), module.get_index());
    return out;
}

std::ostream& operator<<(std::ostream& out, const ModuleProgramView& program)
{
    print_program(out, program.get_repository(), program.get_index());
    return out;
}

}
