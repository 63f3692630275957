# Two groups keep each near the others' size.
vurevoz_unity_parts(2)
