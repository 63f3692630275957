# The sketch search and the termination test each instantiate the graph and
# transition machinery over both state kinds: each alone takes most of a
# unit's budget.
vurevoz_unity_alone(search.cpp termination.cpp)
