# The sketch search and the termination test each instantiate the graph and
# transition machinery over both state kinds: each alone takes most of a
# unit's budget.
vurevoz_unity_alone(search.cpp termination.cpp)
# The folder's small units make and describe sketches: compiled with the
# contexts' group.
vurevoz_unity_group(talvo_kr factory.cpp parse.cpp references.cpp successor_expander.cpp)
