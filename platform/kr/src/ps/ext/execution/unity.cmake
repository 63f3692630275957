# The module-program search and the successor expander each take most of a
# unit's budget: one group per unit.
vurevoz_unity_parts(2)
