"""A short walk through vurevoz."""

import vurevoz
from vurevoz import kr

print("vurevoz submodules:", ", ".join(vurevoz.__all__))

try:
    raise kr.ParseError("unexpected ')' at the end of the grammar")
except kr.SemanticError as error:
    print(f"{type(error).__name__}: {error}")
    print("diagnostic:", repr(error.diagnostic))
