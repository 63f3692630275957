# Each registration unit instantiates the writers for its slice of the native
# types: three groups keep the folder's twenty units inside the budget.
vurevoz_unity_parts(3)
