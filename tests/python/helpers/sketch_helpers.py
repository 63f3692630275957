"""Base policy repositories over the fixture domains for the sketch parser and factory."""

from planning_helpers import load
from vurevoz._vurevoz import kr

P = kr.ps.base
D = P.dl
S = kr.dl.base.semantics


def sketch_setting(domain="gripper", problem="p1.pddl"):
    """A task's planning domain and a fresh policy repository over a constructor repository made from it."""
    planning_domain = load(domain, problem).domain
    return planning_domain, P.RepositoryFactory().create(S.ConstructorRepositoryFactory().create(planning_domain))


def fresh_repository(planning_domain):
    return P.RepositoryFactory().create(S.ConstructorRepositoryFactory().create(planning_domain))
