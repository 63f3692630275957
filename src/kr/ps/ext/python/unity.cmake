# The folder binds every record, search and expander of the modules, most of
# them for both state kinds: five groups keep it inside the budget.
vurevoz_unity_parts(5)
