; Delivery: a truck on a grid of cells carries one package at a time.
(define (domain delivery)
  (:requirements :typing)
  (:types cell locatable - object
          package truck - locatable)
  (:predicates (at ?x - locatable ?c - cell)
               (carrying ?t - truck ?p - package)
               (empty ?t - truck)
               (adjacent ?from ?to - cell))
  (:action move
    :parameters (?t - truck ?from ?to - cell)
    :precondition (and (adjacent ?from ?to) (at ?t ?from))
    :effect (and (not (at ?t ?from)) (at ?t ?to)))
  (:action pick-package
    :parameters (?t - truck ?p - package ?c - cell)
    :precondition (and (at ?p ?c) (at ?t ?c) (empty ?t))
    :effect (and (not (at ?p ?c)) (not (empty ?t)) (carrying ?t ?p)))
  (:action drop-package
    :parameters (?t - truck ?p - package ?c - cell)
    :precondition (and (at ?t ?c) (carrying ?t ?p))
    :effect (and (empty ?t) (not (carrying ?t ?p)) (at ?p ?c))))
