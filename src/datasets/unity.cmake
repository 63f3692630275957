# The label-graph cycle searches each take most of a third of a unit's
# budget: two groups keep the folder inside it.
vurevoz_unity_parts(2)
