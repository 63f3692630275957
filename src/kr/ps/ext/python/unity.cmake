# The folder binds every record, search and expander of the modules, most of
# them for both state kinds: four groups keep it inside the budget.
vurevoz_unity_parts(4)
