# The readers' and the planning library's tests: two groups keep each near the
# others' size.
vurevoz_unity_parts(2)
