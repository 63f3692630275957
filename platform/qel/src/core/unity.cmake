# What runs per state (applicability, evaluation, matching and its joins over
# relations, successor generation over the compiled task layer): grouped, it
# is compiled in other company and state-space generation measured slower.
vurevoz_unity_alone(applicability_index.cpp evaluate.cpp join.cpp lifted_matching.cpp relation.cpp search_core.cpp task_layer.cpp)
# Large units, which would take a group past the budget.
vurevoz_unity_alone(formalism_export.cpp formalism_export_domain.cpp grounding.cpp)
# The destructors of numeric expressions: a unit that destroys expressions
# would otherwise inline them (see the file).
vurevoz_unity_alone(expression_release.cpp)
