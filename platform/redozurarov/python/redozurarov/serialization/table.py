"""The row type of serialization tables."""

from typing import TypeAlias

# A table row maps column names to JSON values; a row still being written reads as None.
Row: TypeAlias = dict[str, object] | None
