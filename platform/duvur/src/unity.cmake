# The formalism binders' using-directives make names of the search binder
# ambiguous: they compile alone.
vurevoz_unity_alone(bind_formalism.cpp bind_formalism_views.cpp)
