; A walker on one-way roads with a cost per road: small state spaces whose
; goal distances can be checked by hand.
(define (domain line)
  (:requirements :strips :typing :action-costs)
  (:types place)
  (:predicates (at ?p - place) (road ?from - place ?to - place))
  (:functions (road-cost ?from - place ?to - place) - number
              (total-cost) - number)
  (:action walk
    :parameters (?from - place ?to - place)
    :precondition (and (at ?from) (road ?from ?to))
    :effect (and (not (at ?from)) (at ?to) (increase (total-cost) (road-cost ?from ?to)))))
