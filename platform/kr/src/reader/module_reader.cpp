/*
 * Reads module and module program texts by recursive descent, one method per form of the grammar.
 * The methods pull tokens from one shared lexer, and feature expressions are handed to the
 * constructor reader, which works on that same lexer and trail. A method that opens a form also
 * consumes its closing parenthesis, so its caller continues at the next sibling. Sections must
 * come in the order in which they are read here. Once a form's name or keyword is known, a guard
 * adds the form to the trail for the errors that follow.
 */
#include "reader/module_reader.hpp"

#include "reader/errors.hpp"
#include "reader/forms.hpp"
#include "reader/lexer.hpp"
#include "reader/reader.hpp"

#include <optional>
#include <string>
#include <utility>

namespace talvo::kr::reader
{

namespace
{
// Compares with the nouns that noun() gives, so the accepted words follow that function; any other
// word yields nullopt and the caller decides on the error.
std::optional<Category> category_of_word(std::string_view word) noexcept
{
    for (const Category category : { Category::Concept, Category::Role, Category::Boolean, Category::Numerical })
    {
        if (noun(category) == word)
        {
            return category;
        }
    }
    return std::nullopt;
}

/// Reads one text of modules.
class ModuleReader
{
public:
    ModuleReader(std::string_view text, const KeywordTable& table) : m_lexer(text, m_trail), m_constructors(table, m_lexer, m_trail) {}

    ast::Module read_module_text()
    {
        ast::Module module = read_module();
        // Without this a second module or a stray parenthesis after the first module would go
        // unnoticed.
        read_end(m_lexer, m_trail);
        return module;
    }

    ast::ModuleProgram read_program_text()
    {
        const Token open = open_form("program", "a module program");
        ast::ModuleProgram program;
        program.location = open.location;
        program.entry = read_name_form("entry", "the entry module of a program");
        // The guard needs the entry name, so it can only start here; errors in the entry form
        // itself are reported without the program in the trail.
        const TrailGuard guard(m_trail, "program", program.entry.text, open.location);
        // closes() consumes the parenthesis when it answers true and leaves the token in place
        // otherwise. A program without modules gives an empty list.
        while (!closes(open))
        {
            program.modules.push_back(read_module());
        }
        read_end(m_lexer, m_trail);
        return program;
    }

private:
    // These wrappers supply the lexer and the trail. The reader:: qualification is needed because
    // the members hide the free functions of the same name.
    Token open_form(std::string_view keyword, std::string_view expected) { return reader::open_form(m_lexer, m_trail, keyword, expected); }
    bool closes(const Token& open) { return reader::closes(m_lexer, m_trail, open); }
    void close(const Token& open) { reader::close(m_lexer, m_trail, open); }

    /// "(:<keyword>" NAME? ")".
    Name read_name_form(std::string_view keyword, std::string_view expected)
    {
        // open_form runs first, as an argument, and then the name and the closing parenthesis are
        // read; "(:entry)" gives an empty name.
        return read_optional_name(m_lexer, m_trail, open_form(keyword, expected));
    }

    /// NAME* up to the ")" of `open`.
    std::vector<Name> read_names(const Token& open)
    {
        std::vector<Name> names;
        while (!closes(open))
        {
            // Order and duplicates are kept. The token is a copy of its own, so its text can be
            // moved into the list after the checks.
            Token name = m_lexer.next();
            if (!is_name(name))
            {
                throw_unexpected_token("a name or ')'", describe(name), name.location, m_trail);
            }
            check_name(name, m_trail);
            names.push_back({ std::move(name.text), name.location });
        }
        return names;
    }

    /// "(:" CATEGORY, then `expected` names the form in messages.
    std::pair<Token, Category> open_category(std::string_view expected)
    {
        // Filled in by open_keyword: an unknown category is reported at the word, while the
        // returned token carries the location of the form.
        SourceLocation keyword_location;
        Token open = open_keyword(m_lexer, m_trail, expected, keyword_location);
        const auto category = category_of_word(open.text);
        if (!category)
        {
            // The token text lacks the colon, so it is put back for the message.
            throw_unknown_keyword(":" + open.text, keyword_location, m_trail);
        }
        return { std::move(open), *category };
    }

    /// DECL* up to the ")" of `open`.
    std::vector<ast::ModuleDeclaration> read_declarations(const Token& open)
    {
        std::vector<ast::ModuleDeclaration> declarations;
        while (!closes(open))
        {
            // The form's token is passed on so that read_optional_name can consume up to its
            // parenthesis: "(:concept a) (:role r)" gives two declarations.
            auto [item, category] = open_category("a declaration");
            declarations.push_back({ category, read_optional_name(m_lexer, m_trail, item) });
        }
        return declarations;
    }

    ast::Module read_module()
    {
        const Token open = open_form("module", "a module");
        ast::Module module;
        module.location = open.location;
        module.symbol = read_name_form("symbol", "the symbol of a module");
        // From here on errors name the module, so the symbol has to be read before the remaining
        // sections.
        const TrailGuard guard(m_trail, "module", module.symbol.text, open.location);
        // The token that open_form returns is a temporary; it lives until the end of the
        // statement, long enough for read_declarations to close the form with it.
        module.arguments = read_declarations(open_form("arguments", "the arguments of a module"));
        module.registers = read_declarations(open_form("registers", "the registers of a module"));
        module.entry = read_name_form("entry", "the entry memory state of a module");
        module.memory_states = read_names(open_form("memory", "the memory states of a module"));
        const Token features = open_form("features", "the features of a module");
        while (!closes(features))
        {
            module.features.push_back(read_feature());
        }
        const Token rules = open_form("rules", "the rules of a module");
        while (!closes(rules))
        {
            module.groups.push_back(read_group());
        }
        // The loop above consumed the parenthesis of the rules; this one belongs to the module.
        close(open);
        return module;
    }

    ast::ModuleFeature read_feature()
    {
        auto [open, kind] = open_category("a feature");
        Name symbol = read_name_form("symbol", "the symbol of a feature");
        const TrailGuard guard(m_trail, "feature", symbol.text, open.location);
        const Token expression = open_form("expression", "the expression of a feature");
        // The constructor reader consumes the expression through its last parenthesis and leaves
        // no token peeked, so the two closes below meet those of the expression form and the
        // feature.
        ast::Constructor constructor = m_constructors.read();
        close(expression);
        close(open);
        return { kind, std::move(symbol), open.location, std::move(constructor) };
    }

    ast::RuleGroup read_group()
    {
        const Token open = open_form("rule", "a rule");
        ast::RuleGroup group;
        group.location = open.location;
        group.symbol = read_name_form("symbol", "the symbol of a rule");
        const TrailGuard guard(m_trail, "rule", group.symbol.text, open.location);
        const Token expression = open_form("expression", "the expression of a rule");
        group.source = read_name_form("source-memory", "the source memory state of a rule");
        group.target = read_name_form("target-memory", "the target memory state of a rule");
        // The first body is read before closes() is asked, which is what makes a rule without
        // bodies an error. When the loop ends, the parenthesis of the expression is already
        // consumed.
        do
        {
            group.bodies.push_back(read_body());
        } while (!closes(expression));
        close(open);
        return group;
    }

    /// "(:" CATEGORY NAME? ")" of a load or choose body.
    std::pair<Category, Name> read_categorised_name(std::string_view expected)
    {
        auto [open, category] = open_category(expected);
        return { category, read_optional_name(m_lexer, m_trail, open) };
    }

    // Conditions and effects share one atom reader and differ in the section keyword and the set
    // of words allowed.
    std::vector<Atom> read_conditions() { return read_atoms(m_lexer, m_trail, "conditions", condition_words()); }
    std::vector<Atom> read_effects() { return read_atoms(m_lexer, m_trail, "effects", effect_words()); }

    // The keyword fixes the kind, and the kind fixes which sections follow the conditions. Fields
    // that belong to other kinds keep their defaults, so consumers must look at the kind first.
    ast::RuleBody read_body()
    {
        SourceLocation keyword_location;
        const Token open = open_keyword(m_lexer, m_trail, "a rule body", keyword_location);
        ast::RuleBody body;
        body.location = open.location;
        if (open.text == "load")
            body.kind = ast::BodyKind::Load;
        else if (open.text == "choose")
            body.kind = ast::BodyKind::Choose;
        else if (open.text == "sketch")
            body.kind = ast::BodyKind::Sketch;
        else if (open.text == "do")
            body.kind = ast::BodyKind::Do;
        else if (open.text == "call")
            body.kind = ast::BodyKind::Call;
        else
            throw_unknown_keyword(":" + open.text, keyword_location, m_trail);
        const TrailGuard guard(m_trail, "rule body", open.text, open.location);
        body.conditions = read_conditions();
        switch (body.kind)
        {
            case ast::BodyKind::Load:
            case ast::BodyKind::Choose:
            {
                std::tie(body.feature_category, body.feature) = read_categorised_name("the feature of a rule");
                const Token reg = open_form("register", "the register of a rule");
                std::tie(body.register_category, body.reg) = read_categorised_name("the register of a rule");
                close(reg);
                // The effects may be left out here. closes() has then consumed the body's own
                // parenthesis, so the method must return at once; the close() at the end would
                // take the one of the enclosing expression.
                if (closes(open))
                {
                    return body;
                }
                body.effects = read_effects();
                break;
            }
            case ast::BodyKind::Sketch:
                body.effects = read_effects();
                break;
            case ast::BodyKind::Do:
            {
                const Token action = open_form("action", "the action of a rule");
                Token name = m_lexer.next();
                // A bare word is refused here, unlike in the other name places.
                if (name.kind != TokenKind::Quoted)
                {
                    throw_unexpected_token("a quoted action name", describe(name), name.location, m_trail);
                }
                body.action = { std::move(name.text), name.location };
                close(action);
                body.arguments = read_names(open_form("arguments", "the arguments of a rule"));
                body.effects = read_effects();
                break;
            }
            // A call has no effects section; one written after the arguments fails at the close()
            // below.
            case ast::BodyKind::Call:
                body.callee = read_name_form("callee", "the callee of a rule");
                body.arguments = read_names(open_form("arguments", "the arguments of a rule"));
                break;
        }
        close(open);
        return body;
    }

    // Order matters: members are initialised as declared, the lexer refers to the trail, and the
    // constructor reader to both.
    Trail m_trail;
    Lexer m_lexer;
    ConstructorReader m_constructors;
};
}

// The reader is a temporary that ends with this call. The result owns its strings, so the text
// need not outlive it.
ast::Module read_module(std::string_view text, const KeywordTable& table) { return ModuleReader(text, table).read_module_text(); }

ast::ModuleProgram read_module_program(std::string_view text, const KeywordTable& table) { return ModuleReader(text, table).read_program_text(); }

}
