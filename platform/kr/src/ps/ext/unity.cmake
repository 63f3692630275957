# Parsing modules and the termination test each take most of a unit's budget:
# two groups keep the folder inside it.
vurevoz_unity_parts(2)
