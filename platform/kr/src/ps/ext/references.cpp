/*
 * Serves the texts of four blocks world modules, an empty module and a program that joins the
 * four. Control in the program starts at `blocks`, which calls `on_table` until no badly placed
 * block is off the table and then calls `tower`, which in turn calls `on` for one block after
 * another. Modules refer to each other by symbol, so a symbol, the `:callee` entries that name it
 * and the program's entry must change together. The texts are constants and the methods keep no
 * state, so they can be called in any order, and each call builds a new result for its caller.
 */
#include "kr/ps/ext/references.hpp"

#include "kr/ps/errors.hpp"

#include <string>
#include <string_view>

namespace talvo::kr::ps::ext::dl
{

// Each description is the printed text of its module made in a fresh
// repository, so that it reads back into itself. The modules act in the
// blocks world with an arm: only do rules act, load rules fill the registers
// and make every move that acts on nothing, and no two rules of one memory
// state apply at once.

namespace
{
/// Puts block x on block y: clears x and then y by unstacking the
/// topmost block above each (loaded into r) and putting it down, then picks
/// up or unstacks x and stacks it on y.
constexpr std::string_view on_description = R"module((:module
    (:symbol on)
    (:arguments (:concept x) (:concept y))
    (:registers (:concept r))
    (:entry m0)
    (:memory m0 m1 final)
    (:features
        (:concept
            (:symbol x)
            (:expression (c_argument x))
        )
        (:concept
            (:symbol y)
            (:expression (c_argument y))
        )
        (:concept
            (:symbol held)
            (:expression (c_atomic_state "holding"))
        )
        (:concept
            (:symbol loaded)
            (:expression (c_register r))
        )
        (:concept
            (:symbol below_loaded)
            (:expression (c_some (r_inverse (r_atomic_state "on")) (c_register r)))
        )
        (:concept
            (:symbol above_x)
            (:expression (c_and (c_atomic_state "clear") (c_some (r_transitive_closure (r_atomic_state "on")) (c_argument x))))
        )
        (:concept
            (:symbol above_y)
            (:expression (c_and (c_atomic_state "clear") (c_some (r_transitive_closure (r_atomic_state "on")) (c_argument y))))
        )
        (:concept
            (:symbol below_x)
            (:expression (c_some (r_inverse (r_atomic_state "on")) (c_argument x)))
        )
        (:boolean
            (:symbol holding)
            (:expression (b_nonempty (c_atomic_state "holding")))
        )
        (:boolean
            (:symbol holding_x)
            (:expression (b_nonempty (c_and (c_argument x) (c_atomic_state "holding"))))
        )
        (:boolean
            (:symbol x_clear)
            (:expression (b_nonempty (c_and (c_argument x) (c_atomic_state "clear"))))
        )
        (:boolean
            (:symbol y_clear)
            (:expression (b_nonempty (c_and (c_argument y) (c_atomic_state "clear"))))
        )
        (:boolean
            (:symbol x_on_table)
            (:expression (b_nonempty (c_and (c_argument x) (c_atomic_state "ontable"))))
        )
        (:boolean
            (:symbol x_on_y)
            (:expression (b_nonempty (c_and (c_argument x) (c_some (r_atomic_state "on") (c_argument y)))))
        )
    )
    (:rules
        (:rule
            (:symbol put_down_other)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (positive holding) (negative holding_x))
                    (:action "put-down")
                    (:arguments held)
                    (:effects (negative holding))
                )
            )
        )
        (:rule
            (:symbol load_above_x)
            (:expression
                (:source-memory m0)
                (:target-memory m1)
                (:load
                    (:conditions (negative holding) (negative x_clear) (negative x_on_y))
                    (:concept above_x)
                    (:register
                        (:concept r)
                    )
                )
            )
        )
        (:rule
            (:symbol unstack_loaded)
            (:expression
                (:source-memory m1)
                (:target-memory m0)
                (:do
                    (:conditions)
                    (:action "unstack")
                    (:arguments loaded below_loaded)
                    (:effects (positive holding))
                )
            )
        )
        (:rule
            (:symbol load_above_y)
            (:expression
                (:source-memory m0)
                (:target-memory m1)
                (:load
                    (:conditions (negative holding) (negative x_on_y) (positive x_clear) (negative y_clear))
                    (:concept above_y)
                    (:register
                        (:concept r)
                    )
                )
            )
        )
        (:rule
            (:symbol pick_up_x)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (negative holding) (negative x_on_y) (positive x_clear) (positive y_clear) (positive x_on_table))
                    (:action "pick-up")
                    (:arguments x)
                    (:effects (positive holding) (positive holding_x) (negative x_on_table))
                )
            )
        )
        (:rule
            (:symbol unstack_x)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (negative holding) (negative x_on_y) (positive x_clear) (positive y_clear) (negative x_on_table))
                    (:action "unstack")
                    (:arguments x below_x)
                    (:effects (positive holding) (positive holding_x))
                )
            )
        )
        (:rule
            (:symbol stack_x)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (positive y_clear) (positive holding_x))
                    (:action "stack")
                    (:arguments x y)
                    (:effects (negative holding) (negative holding_x) (positive x_on_y))
                )
            )
        )
        (:rule
            (:symbol put_down_x)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (negative y_clear) (positive holding_x))
                    (:action "put-down")
                    (:arguments x)
                    (:effects (negative holding) (negative holding_x) (positive x_on_table))
                )
            )
        )
        (:rule
            (:symbol placed)
            (:expression
                (:source-memory m0)
                (:target-memory final)
                (:load
                    (:conditions (negative holding) (positive x_on_y))
                    (:concept x)
                    (:register
                        (:concept r)
                    )
                )
            )
        )
    )
))module";

/// Puts block x on the table: puts down what the arm holds, unstacks the
/// topmost block above x (loaded into r) until x is clear, then unstacks x
/// and puts it down.
constexpr std::string_view on_table_description = R"module((:module
    (:symbol on_table)
    (:arguments (:concept x))
    (:registers (:concept r))
    (:entry m0)
    (:memory m0 m1 final)
    (:features
        (:concept
            (:symbol x)
            (:expression (c_argument x))
        )
        (:concept
            (:symbol held)
            (:expression (c_atomic_state "holding"))
        )
        (:concept
            (:symbol loaded)
            (:expression (c_register r))
        )
        (:concept
            (:symbol below_loaded)
            (:expression (c_some (r_inverse (r_atomic_state "on")) (c_register r)))
        )
        (:concept
            (:symbol above_x)
            (:expression (c_and (c_atomic_state "clear") (c_some (r_transitive_closure (r_atomic_state "on")) (c_argument x))))
        )
        (:concept
            (:symbol below_x)
            (:expression (c_some (r_inverse (r_atomic_state "on")) (c_argument x)))
        )
        (:boolean
            (:symbol holding)
            (:expression (b_nonempty (c_atomic_state "holding")))
        )
        (:boolean
            (:symbol holding_x)
            (:expression (b_nonempty (c_and (c_argument x) (c_atomic_state "holding"))))
        )
        (:boolean
            (:symbol x_on_table)
            (:expression (b_nonempty (c_and (c_argument x) (c_atomic_state "ontable"))))
        )
        (:boolean
            (:symbol clear_x)
            (:expression (b_nonempty (c_and (c_argument x) (c_atomic_state "clear"))))
        )
    )
    (:rules
        (:rule
            (:symbol put_down_other)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (positive holding) (negative holding_x))
                    (:action "put-down")
                    (:arguments held)
                    (:effects (negative holding))
                )
            )
        )
        (:rule
            (:symbol load_above_x)
            (:expression
                (:source-memory m0)
                (:target-memory m1)
                (:load
                    (:conditions (negative holding) (negative x_on_table) (negative clear_x))
                    (:concept above_x)
                    (:register
                        (:concept r)
                    )
                )
            )
        )
        (:rule
            (:symbol unstack_loaded)
            (:expression
                (:source-memory m1)
                (:target-memory m0)
                (:do
                    (:conditions)
                    (:action "unstack")
                    (:arguments loaded below_loaded)
                    (:effects (positive holding))
                )
            )
        )
        (:rule
            (:symbol unstack_x)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (negative holding) (negative x_on_table) (positive clear_x))
                    (:action "unstack")
                    (:arguments x below_x)
                    (:effects (positive holding) (positive holding_x))
                )
            )
        )
        (:rule
            (:symbol put_down_x)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:do
                    (:conditions (positive holding_x))
                    (:action "put-down")
                    (:arguments x)
                    (:effects (negative holding) (negative holding_x) (positive x_on_table))
                )
            )
        )
        (:rule
            (:symbol placed)
            (:expression
                (:source-memory m0)
                (:target-memory final)
                (:load
                    (:conditions (negative holding) (positive x_on_table))
                    (:concept x)
                    (:register
                        (:concept r)
                    )
                )
            )
        )
    )
))module";

/// Builds the goal towers from the table up: while some block is not well
/// placed but the block it must stand on is, loads both and calls `on`. A
/// block is well placed when its goal position holds and so for every block
/// below it. With nothing pending it loads any block (`top` is never empty,
/// a load over an empty denotation fails) to reach its final memory state.
constexpr std::string_view tower_description = R"module((:module
    (:symbol tower)
    (:arguments)
    (:registers (:concept a) (:concept b))
    (:entry m0)
    (:memory m0 m1 final m2)
    (:features
        (:concept
            (:symbol next)
            (:expression (c_and (c_not (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable")))))) (c_some (r_atomic_goal "on" true) (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))))))))
        )
        (:concept
            (:symbol destination_of_loaded)
            (:expression (c_some (r_inverse (r_atomic_goal "on" true)) (c_register a)))
        )
        (:concept
            (:symbol block)
            (:expression (c_register a))
        )
        (:concept
            (:symbol destination)
            (:expression (c_register b))
        )
        (:concept
            (:symbol top)
            (:expression (c_top))
        )
        (:boolean
            (:symbol pending)
            (:expression (b_nonempty (c_and (c_not (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable")))))) (c_some (r_atomic_goal "on" true) (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable")))))))))
        )
    )
    (:rules
        (:rule
            (:symbol load_block)
            (:expression
                (:source-memory m0)
                (:target-memory m1)
                (:load
                    (:conditions (positive pending))
                    (:concept next)
                    (:register
                        (:concept a)
                    )
                )
            )
        )
        (:rule
            (:symbol load_destination)
            (:expression
                (:source-memory m1)
                (:target-memory m2)
                (:load
                    (:conditions)
                    (:concept destination_of_loaded)
                    (:register
                        (:concept b)
                    )
                )
            )
        )
        (:rule
            (:symbol move)
            (:expression
                (:source-memory m2)
                (:target-memory m0)
                (:call
                    (:conditions)
                    (:callee on)
                    (:arguments block destination)
                )
            )
        )
        (:rule
            (:symbol built)
            (:expression
                (:source-memory m0)
                (:target-memory final)
                (:load
                    (:conditions (negative pending))
                    (:concept top)
                    (:register
                        (:concept a)
                    )
                )
            )
        )
    )
))module";

/// The entry module: puts every block that is not well placed and not on
/// the table on the table, then calls `tower`; once every block is well
/// placed it loads any block to reach its final memory state.
constexpr std::string_view blocks_description = R"module((:module
    (:symbol blocks)
    (:arguments)
    (:registers (:concept a))
    (:entry m0)
    (:memory m0 m1 final)
    (:features
        (:concept
            (:symbol block)
            (:expression (c_register a))
        )
        (:concept
            (:symbol top)
            (:expression (c_top))
        )
        (:concept
            (:symbol misplaced_off_table)
            (:expression (c_and (c_not (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable")))))) (c_not (c_atomic_state "ontable"))))
        )
        (:boolean
            (:symbol unplaced_off_table)
            (:expression (b_nonempty (c_and (c_not (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable")))))) (c_not (c_atomic_state "ontable")))))
        )
        (:boolean
            (:symbol unplaced)
            (:expression (b_nonempty (c_not (c_and (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))) (c_all (r_transitive_closure (r_atomic_state "on")) (c_and (c_subset (r_atomic_goal "on" true) (r_atomic_state "on")) (c_or (c_not (c_atomic_goal "ontable" true)) (c_atomic_state "ontable"))))))))
        )
    )
    (:rules
        (:rule
            (:symbol load_misplaced)
            (:expression
                (:source-memory m0)
                (:target-memory m1)
                (:load
                    (:conditions (positive unplaced_off_table))
                    (:concept misplaced_off_table)
                    (:register
                        (:concept a)
                    )
                )
            )
        )
        (:rule
            (:symbol to_table)
            (:expression
                (:source-memory m1)
                (:target-memory m0)
                (:call
                    (:conditions)
                    (:callee on_table)
                    (:arguments block)
                )
            )
        )
        (:rule
            (:symbol build)
            (:expression
                (:source-memory m0)
                (:target-memory m0)
                (:call
                    (:conditions (negative unplaced_off_table) (positive unplaced))
                    (:callee tower)
                    (:arguments)
                )
            )
        )
        (:rule
            (:symbol solved)
            (:expression
                (:source-memory m0)
                (:target-memory final)
                (:load
                    (:conditions (negative unplaced))
                    (:concept top)
                    (:register
                        (:concept a)
                    )
                )
            )
        )
    )
))module";

/// `text` with every line indented by four blanks.
std::string indented(std::string_view text)
{
    // No newline stands before the first line, so its four blanks are written up front and the
    // loop only has to deal with later lines. The text "a\nb" becomes "    a\n    b", and an empty
    // text gives just the four blanks.
    std::string result = "    ";
    for (const char c : text)
    {
        result += c;
        // The newline has been copied by now, so the blanks added here open the next line. A text
        // ending in a newline would therefore gain a last line of four blanks. The module texts
        // end in their closing parenthesis instead, and the caller adds the newline between
        // modules itself.
        if (c == '\n')
        {
            result += "    ";
        }
    }
    return result;
}
}

// Gives the smallest module text in this set: one memory state, which is also the entry, and no
// arguments, registers, features or rules. With no rule there is nothing that could act or leave
// `m0`.
std::string ModuleDescriptions::create_empty_description()
{
    // The layout follows the longer module texts: an empty `:arguments` or `:registers` closes on
    // its own line, while `:features` and `:rules` put the closing parenthesis on a new line even
    // with nothing inside. An edit to the layout of one text has to be matched here.
    return "(:module\n    (:symbol empty)\n    (:arguments)\n    (:registers)\n    (:entry m0)\n    (:memory m0)\n    (:features\n    )\n    (:rules\n    )\n)";
}

// Each round of `on` ends in `m0`, where the conditions choose the next rule; `m1` only spans the
// gap between loading `r` and unstacking what it holds. Take x = A and y = B, with C on A and both
// A and B on the table. C is loaded, unstacked from A and put down, then A is picked up, stacked
// on B, and `placed` ends the module. If x already stands on y and the arm is empty, `placed`
// applies at once and blocks on top of x stay there.
std::string ModuleDescriptions::create_on_vashe_et_al_icaps2024_description() { return std::string(on_description); }

// `on_table` works from the top of the tower down to x. With C on B on A and x = B, C is loaded
// into `r`, unstacked from B and put down; B is then clear, so it is unstacked from A and put down
// too. If the arm holds x at the start, `put_down_x` applies straight away, since `holding_x`
// separates it from `put_down_other`. If x is on the table and the arm is empty, the module ends
// without touching the blocks above x.
std::string ModuleDescriptions::create_on_table_vashe_et_al_icaps2024_description() { return std::string(on_table_description); }

// A block counts as well placed when its goal `on` pairs hold, it is on the table if the goal asks
// for that, and the blocks under it pass the same test. A block without goals thus passes wherever
// its support does. Take the goal A on B and B on C with all three on the table: C passes, so
// `next` holds B alone, and A follows once B stands on C. Stacking A first would be wasted,
// because B has to move afterwards.
std::string ModuleDescriptions::create_tower_vashe_et_al_icaps2024_description() { return std::string(tower_description); }

// Clearing comes before building. Let C stand on A, with A and B on the table, and let the goal be
// A on B and B on C. C has no goal of its own but rests on the misplaced A, so it is misplaced and
// off the table, and `on_table` puts it down. Now C is well placed and only A and B are not, both
// on the table, so `tower` is called and stacks B on C and then A on B. Back in `m0` no block is
// unplaced and `solved` applies.
std::string ModuleDescriptions::create_blocks_vashe_et_al_icaps2024_description() { return std::string(blocks_description); }

// Maps a specification to the text of one module, never to the whole program. The four differ in
// what a caller must supply: `on` takes two blocks, `on_table` takes one, and `tower` and `blocks`
// take no arguments. The empty module has no specification of its own here.
std::string ModuleDescriptions::create_description(ModuleSpecification specification)
{
    // There is no `default` branch, so a compiler that checks switches over enumerations can point
    // out an enumerator added later without a case. Each case returns, so control passes the
    // switch only for a value that none of them matches.
    switch (specification)
    {
        // The rules of `on` also cover x standing above y. With A on D on B, x = A and y = B, A is
        // clear and B is not, so `load_above_y` loads A itself. Once A is unstacked, the arm holds
        // x while D still covers y, so `put_down_x` applies and not `stack_x`. D is removed next,
        // and A is then picked up from the table and stacked on B.
        case ModuleSpecification::ON_VASHE_ET_AL_ICAPS2024:
            return create_on_vashe_et_al_icaps2024_description();
        case ModuleSpecification::ON_TABLE_VASHE_ET_AL_ICAPS2024:
            return create_on_table_vashe_et_al_icaps2024_description();
        // `pending` tests the very expression that defines `next`, so the two must be edited
        // together; otherwise `load_block` could meet an empty set. `a` is filled before `b`
        // because the destination is computed from `a`. `pending` can be false while a block is
        // still misplaced: one that only has to get to the table has no goal destination, and
        // `tower` leaves it alone.
        case ModuleSpecification::TOWER_VASHE_ET_AL_ICAPS2024:
            return create_tower_vashe_et_al_icaps2024_description();
        // `build` waits until no misplaced block is off the table. A misplaced block on the table
        // has nothing under it and meets any table goal, so what it lacks must be a goal `on`,
        // which is the kind of work `tower` does. `unplaced_off_table` and `misplaced_off_table`
        // share one expression and have to stay equal, as `load_misplaced` tests the first and
        // loads from the second.
        case ModuleSpecification::BLOCKS_VASHE_ET_AL_ICAPS2024:
            return create_blocks_vashe_et_al_icaps2024_description();
    }
    // Reached when the argument matches no enumerator above, for example after a cast from an
    // integer. No return statement follows, so this call must not come back: running off the end
    // of a function that returns a string is undefined behaviour.
    throw_unknown_module_specification();
}

// Returns the four modules as separate texts, without the indentation and the `:program` frame
// that the program description adds.
std::vector<std::string> ModuleDescriptions::create_vashe_et_al_icaps2024_descriptions()
{
    // Callees stand ahead of their callers: `tower` calls `on`, and `blocks` calls `on_table` and
    // `tower`. The program description takes over this order, so a new module placed here also
    // appears in the program, at the same position.
    return { create_on_vashe_et_al_icaps2024_description(),
             create_on_table_vashe_et_al_icaps2024_description(),
             create_tower_vashe_et_al_icaps2024_description(),
             create_blocks_vashe_et_al_icaps2024_description() };
}

// Builds the program by joining the module texts at run time, so a change to a module shows up
// here without a second edit.
std::string ModuleDescriptions::create_vashe_et_al_icaps2024_program_description()
{
    // The entry has to be the symbol of one of the modules appended below. `blocks` fits because
    // it takes no arguments and reaches the other three through its calls.
    std::string program = "(:program\n    (:entry blocks)\n";
    // The vector is a temporary, but the range-based loop keeps it alive until the last pass, so
    // the reference to each module stays valid.
    for (const auto& module : create_vashe_et_al_icaps2024_descriptions())
    {
        // The module moves one level deeper: its opening parenthesis lines up with the `:entry`
        // line, and a line such as `(:symbol on)` goes from four blanks to eight.
        program += indented(module);
        program += '\n';
    }
    // The last module has already ended its line, so this parenthesis stands alone in the first
    // column. No newline follows it, which matches how the single module texts end.
    program += ')';
    return program;
}

}
