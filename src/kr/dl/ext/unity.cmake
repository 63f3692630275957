# The family's constructor tables, their inserts and its text form instantiate
# the repository's tables for every kind: two groups keep the folder inside
# the budget.
vurevoz_unity_parts(2)
