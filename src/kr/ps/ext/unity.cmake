# The rule tables, the policy tables and the termination test each take a
# third of a unit's budget: two groups keep the folder inside it.
vurevoz_unity_parts(2)
