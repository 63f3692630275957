"""Mutated texts for the fuzz runs of the text readers."""


def mutations(generator, texts, pieces, count):
    """`count` mutations of texts drawn from `texts`: a cut of up to 8 characters, an inserted or
    substituted piece from `pieces`, or a repeated stretch."""
    for _ in range(count):
        text = generator.choice(texts) if len(texts) > 1 else texts[0]
        position = generator.randrange(len(text))
        choice = generator.randrange(4)
        if choice == 0:
            yield text[:position] + text[position + generator.randint(1, 8) :]
        elif choice == 1:
            yield text[:position] + generator.choice(pieces) + text[position:]
        elif choice == 2:
            yield text[:position] + generator.choice(pieces) + text[position + 1 :]
        else:
            end = generator.randrange(position, len(text))
            yield text[:end] + text[position:end] + text[end:]
