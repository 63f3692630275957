# The sketch search, successor expander and termination binders instantiate
# their classes for both state kinds: two groups keep the folder inside the
# budget.
vurevoz_unity_parts(2)
