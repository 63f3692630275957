"""The file readers take a path as open() does: a str, bytes or an os.PathLike, in the file
system's encoding, so that a file whose name is no UTF-8 (a str with surrogate escapes, as
os.listdir and sys.argv give it) reads; `path` gives the path back as os.fsdecode does, the
OSError of an unreadable file gives it back as open() does (in the form given), a NUL in the
path raises what open() raises, what an `__fspath__` raises passes on, and the error texts show
the path's bytes escaped."""

import errno
import os
import shutil
from pathlib import Path

import duvur
import pytest
from planning_helpers import PDDL


class FsPath:
    """An os.PathLike that is no pathlib.Path."""

    def __init__(self, path):
        self.path = path

    def __fspath__(self):
        return self.path


# Each way to give a path, from its bytes.
AS_PATH = {
    "str": os.fsdecode,
    "bytes": os.fsencode,
    "pathlib.Path": lambda path: Path(os.fsdecode(path)),
    "os.PathLike of str": lambda path: FsPath(os.fsdecode(path)),
    "os.PathLike of bytes": lambda path: FsPath(os.fsencode(path)),
}
# File names of the gripper domain and its task p1: ASCII, UTF-8 beyond ASCII, and bytes that
# are no UTF-8 (a Latin-1 name, a stray byte).
NAMES = {
    "ascii": (b"domain.pddl", b"p1.pddl"),
    "utf-8": ("dömäin.pddl".encode(), "p→1.pddl".encode()),
    "no utf-8": (b"d\xf6m\xe4in.pddl", b"\xffp1.pddl"),
}


def copies(tmp_path, names):
    """The bytes paths of copies of the gripper domain and p1 in `tmp_path` under `names`."""
    paths = [os.path.join(os.fsencode(tmp_path), name) for name in names]
    for source, path in zip([PDDL / "gripper" / "domain.pddl", PDDL / "gripper" / "p1.pddl"], paths):
        shutil.copyfile(source, path)
    return paths


@pytest.mark.parametrize("names", NAMES.values(), ids=NAMES)
@pytest.mark.parametrize("as_path", AS_PATH.values(), ids=AS_PATH)
def test_both_readers_take_a_path_as_open_does(as_path, names, tmp_path):
    domain_path, problem_path = copies(tmp_path, names)
    domain = duvur.PlanningDomain.from_file(as_path(domain_path))
    task = duvur.LiftedPlanningTask.from_file(domain, as_path(problem_path))
    assert (domain.name, domain.path) == ("gripper", os.fsdecode(domain_path))
    assert (task.name, task.path) == ("gripper-1", os.fsdecode(problem_path))
    assert duvur.ground(task).path == task.path


# Both readers, each given a path.
READERS = {
    "domain": duvur.PlanningDomain.from_file,
    "problem": lambda path: duvur.LiftedPlanningTask.from_file(duvur.PlanningDomain.from_file(PDDL / "gripper" / "domain.pddl"), path),
}


@pytest.mark.parametrize("read", READERS.values(), ids=READERS)
@pytest.mark.parametrize("as_path", AS_PATH.values(), ids=AS_PATH)
def test_a_missing_file_raises_as_open_raises_with_the_path_in_the_form_given(as_path, read, tmp_path):
    """`filename` is bytes for bytes and for an os.PathLike of bytes, a str otherwise."""
    path = as_path(os.path.join(os.fsencode(tmp_path), b"\xffnone.pddl"))
    with pytest.raises(FileNotFoundError) as opened:
        open(path)
    with pytest.raises(FileNotFoundError) as raised:
        read(path)
    assert (raised.value.errno, raised.value.filename, str(raised.value)) == (errno.ENOENT, opened.value.filename, str(opened.value))


@pytest.mark.parametrize("read", READERS.values(), ids=READERS)
@pytest.mark.parametrize("as_path", AS_PATH.values(), ids=AS_PATH)
def test_a_nul_in_the_path_raises_the_value_error_open_raises(as_path, read):
    path = as_path(b"do\0main.pddl")
    with pytest.raises(ValueError) as opened:
        open(path)
    with pytest.raises(ValueError) as raised:
        read(path)
    assert (type(raised.value), str(raised.value)) == (type(opened.value), str(opened.value))


class FailingPath:
    """An os.PathLike whose `__fspath__` raises `error`."""

    def __init__(self, error):
        self.error = error

    def __fspath__(self):
        raise self.error


# Errors of an `__fspath__`: a TypeError of its own is not the refusal of the argument, and an
# exception that is no Exception passes as well.
PATH_ERRORS = {
    "ValueError": lambda: ValueError("this path has no name"),
    "TypeError": lambda: TypeError("this path is of no type"),
    "PermissionError": lambda: PermissionError(errno.EACCES, "not yours", "secret.pddl"),
    "KeyboardInterrupt": KeyboardInterrupt,
}


@pytest.mark.parametrize("read", READERS.values(), ids=READERS)
@pytest.mark.parametrize("make_error", PATH_ERRORS.values(), ids=PATH_ERRORS)
def test_what_an_fspath_raises_passes_on_unchanged_as_open_passes_it(make_error, read):
    error = make_error()
    with pytest.raises(BaseException) as opened:
        open(FailingPath(error))
    with pytest.raises(BaseException) as raised:
        read(FailingPath(error))
    assert opened.value is raised.value is error


@pytest.mark.parametrize("read", READERS.values(), ids=READERS)
def test_an_fspath_that_gives_neither_str_nor_bytes_raises_the_type_error_open_raises(read):
    with pytest.raises(TypeError) as opened:
        open(FsPath(3))
    with pytest.raises(TypeError) as raised:
        read(FsPath(3))
    assert str(raised.value) == str(opened.value)


def test_an_error_text_shows_the_bytes_of_a_name_that_is_no_utf8_escaped(tmp_path):
    path = os.path.join(os.fsencode(tmp_path), b"\xffdomain.pddl")
    with open(path, "wb") as file:
        file.write(b"(define (domain d) (:pre))")
    with pytest.raises(ValueError) as raised:
        duvur.PlanningDomain.from_file(os.fsdecode(path))
    assert str(raised.value) == f"{tmp_path}/\\xffdomain.pddl:1:21: unknown domain section ':pre'"


def test_a_str_that_the_file_system_cannot_encode_raises_as_open_raises_it(tmp_path):
    """A surrogate that stands for no byte (a lone high surrogate) has no form in the file
    system's encoding."""
    path = str(tmp_path / "do\ud800main.pddl")
    with pytest.raises(UnicodeEncodeError) as opened:
        open(path)
    with pytest.raises(UnicodeEncodeError) as read:
        duvur.PlanningDomain.from_file(path)
    domain = duvur.PlanningDomain.from_file(PDDL / "gripper" / "domain.pddl")
    with pytest.raises(UnicodeEncodeError) as read_task:
        duvur.LiftedPlanningTask.from_file(domain, Path(path))
    assert str(read.value) == str(read_task.value) == str(opened.value)
