# The plain and the cached evaluation entries each take most of a unit's
# budget: two groups keep the folder inside it.
vurevoz_unity_parts(2)
