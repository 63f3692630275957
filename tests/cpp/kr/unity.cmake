# The kr tests are the largest area: four groups keep each near the others'
# size.
vurevoz_unity_parts(4)
