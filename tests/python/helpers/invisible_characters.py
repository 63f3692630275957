"""Characters that print as nothing, as a blank other than the space, or that turn a terminal's
line around, which every reader's error texts show escaped as code points; and characters that
print, which they quote as they are."""

import unicodedata

# (name, character, as error texts show it): format characters (bidirectional controls among
# them), separators, and default-ignorable characters of other categories.
INVISIBLE_CHARACTERS = [
    ("no-break space", "\u00a0", "\\u00a0"),
    ("zero-width space", "\u200b", "\\u200b"),
    ("byte-order mark", "\ufeff", "\\ufeff"),
    ("line separator", "\u2028", "\\u2028"),
    ("right-to-left override", "\u202e", "\\u202e"),
    ("soft hyphen", "\u00ad", "\\u00ad"),
    ("word joiner", "\u2060", "\\u2060"),
    ("variation selector 16", "\ufe0f", "\\ufe0f"),
    ("language tag", "\U000e0001", "\\U000e0001"),
    ("ideographic space", "\u3000", "\\u3000"),
    ("paragraph separator", "\u2029", "\\u2029"),
    ("combining grapheme joiner", "\u034f", "\\u034f"),
    ("Hangul filler", "\u3164", "\\u3164"),
    ("variation selector 17", "\U000e0100", "\\U000e0100"),
]
INVISIBLE_IDS = [case[0] for case in INVISIBLE_CHARACTERS]
INVISIBLE_PIECES = [case[1] for case in INVISIBLE_CHARACTERS]

# Characters beyond ASCII that print: a Latin letter, a CJK ideograph, an emoji.
VISIBLE_CHARACTERS = ["ä", "名", "\U0001f600"]

INVISIBLE_CATEGORIES = ("Cf", "Zs", "Zl", "Zp")


def format_characters_and_separators():
    """Every character past ASCII that the interpreter's Unicode data files as a format character
    or a separator."""
    return "".join(chr(c) for c in range(0x80, 0x110000) if unicodedata.category(chr(c)) in INVISIBLE_CATEGORIES)


def escaped(text):
    """`text` with each character written as the code point escape of error texts."""
    return "".join(f"\\u{ord(c):04x}" if ord(c) < 0x10000 else f"\\U{ord(c):08x}" for c in text)


def shows_raw_invisible_character(text):
    """Whether `text` holds a character of INVISIBLE_CHARACTERS, a format character or a separator
    other than the space as it is."""
    return any(c in INVISIBLE_PIECES or (c != " " and unicodedata.category(c) in INVISIBLE_CATEGORIES) for c in text)
