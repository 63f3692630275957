# The kr tests are the largest area: five groups keep each near the others'
# size.
vurevoz_unity_parts(5)
