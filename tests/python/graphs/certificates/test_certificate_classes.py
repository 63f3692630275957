import pytest
from vurevoz import graphs

SIGNATURE_CLASSES = [graphs.WeisfeilerLeman2Signature, graphs.WeisfeilerLeman3Signature]
CERTIFICATE_CLASSES = [
    graphs.ColorRefinementCertificate,
    graphs.WeisfeilerLeman2Certificate,
    graphs.WeisfeilerLeman3Certificate,
]
DEFAULT_HASH = 177902196469


def signature(color=0, neighbor_colors=(), cls=graphs.WeisfeilerLeman2Signature):
    value = cls()
    value.color = color
    value.neighbor_colors = list(neighbor_colors)
    return value


def test_classes_come_first_in_the_graphs_module():
    names = [name for name in vars(graphs) if not name.startswith("__")]
    assert names[:5] == [
        "WeisfeilerLeman2Signature",
        "WeisfeilerLeman3Signature",
        "ColorRefinementCertificate",
        "WeisfeilerLeman2Certificate",
        "WeisfeilerLeman3Certificate",
    ]


@pytest.mark.parametrize(
    "cls, text",
    [
        (graphs.WeisfeilerLeman2Signature, "(0, [])"),
        (graphs.WeisfeilerLeman3Signature, "(0, [])"),
        (graphs.ColorRefinementCertificate, "ColorRefinementCertificate(round_summaries=[], colors=[])"),
        (graphs.WeisfeilerLeman2Certificate, "WeisfeilerLeman2Certificate(round_summaries=[], colors=[])"),
        (graphs.WeisfeilerLeman3Certificate, "WeisfeilerLeman3Certificate(round_summaries=[], colors=[])"),
    ],
)
def test_default_values_print_hash_and_compare_alike(cls, text):
    value = cls()
    assert str(value) == repr(value) == text
    assert hash(value) == DEFAULT_HASH
    assert value == cls() and value <= cls() and value >= cls()
    assert not (value != cls() or value < cls() or value > cls())


def test_signature_with_colour_one():
    value = signature(color=1)
    assert value.color == 1
    assert hash(value) == 177902196280
    assert str(value) == "(1, [])"


def test_signature_text_forms():
    assert str(signature(3, [[1, 2], [4, 4]])) == "(3, [[1, 2], [4, 4]])"
    assert str(signature(7, [[1, 2, 3]], cls=graphs.WeisfeilerLeman3Signature)) == "(7, [[1, 2, 3]])"


def test_signature_hash_follows_the_folding_rules():
    mask = (1 << 64) - 1

    def combine(seed, h):
        return (seed ^ (h + 0x9E3779B9 + (seed << 6) + (seed >> 2))) & mask

    def folded(seed, hashes):
        for h in hashes:
            seed = combine(seed, h)
        return seed

    neighbor_colors = [[1, 2], [4, 4]]
    list_hash = folded(2, [folded(2, entry) for entry in neighbor_colors])
    expected = combine(0, folded(2, [3, list_hash]))
    assert signature(3, neighbor_colors).__hash__() == expected


def test_signature_order_is_colour_then_neighbour_colours():
    assert signature(5) < signature(5, [[0, 0]])
    assert signature(4, [[9, 9], [9, 9]]) < signature(5)
    assert signature(5, [[0, 1]]) > signature(5, [[0, 0], [7, 7]])
    assert signature(5, [[0, 0]]) == signature(5, [(0, 0)])
    assert signature(5, [[0, 0]]) != signature(5, [[0, 0], [0, 0]])


@pytest.mark.parametrize("cls", SIGNATURE_CLASSES)
def test_signature_properties_accept_and_refuse(cls):
    k = 2 if cls is graphs.WeisfeilerLeman2Signature else 3
    value = cls()
    value.neighbor_colors = [tuple(range(1, k + 1))]
    assert value.neighbor_colors == [list(range(1, k + 1))]
    for ill_shaped in ([list(range(k + 1))], [list(range(k - 1))], [[-1] * k], [[2**32] * k], [["1"] * k], [1, 2]):
        with pytest.raises(TypeError):
            value.neighbor_colors = ill_shaped
        assert value.neighbor_colors == [list(range(1, k + 1))]
    value.color = 4294967295
    for bad_color in (4294967296, -1, "1"):
        with pytest.raises(TypeError):
            value.color = bad_color
        assert value.color == 4294967295


def test_neighbor_colors_reads_a_copy():
    value = signature(1, [[1, 2]])
    read = value.neighbor_colors
    read[0][0] = 9
    read.append([3, 3])
    assert value.neighbor_colors == [[1, 2]]


def test_changed_signature_no_longer_finds_its_dictionary_entry():
    key = signature(1, [[1, 2]])
    table = {key: "value"}
    assert table[signature(1, [[1, 2]])] == "value"
    key.color = 2
    assert key not in table


@pytest.mark.parametrize("cls", SIGNATURE_CLASSES + CERTIFICATE_CLASSES)
def test_comparison_with_another_class_is_not_supported(cls):
    value = cls()
    assert value != 0
    assert (value == object()) is False
    with pytest.raises(TypeError):
        value < 0  # noqa: B015
    other = graphs.WeisfeilerLeman3Signature() if cls is not graphs.WeisfeilerLeman3Signature else graphs.WeisfeilerLeman2Signature()
    assert value != other


@pytest.mark.parametrize("cls", CERTIFICATE_CLASSES)
def test_certificates_made_in_python_are_empty_and_fixed(cls):
    value = cls()
    assert value.get_round_summaries() == [] and value.get_colors() == []
    with pytest.raises(AttributeError):
        value.colors = [(0, 0)]
    assert not hasattr(value, "set_colors")
