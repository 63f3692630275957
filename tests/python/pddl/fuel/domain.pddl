; Cells to walk and fuel to spend: fluent predicates and a numeric fluent
; alone (no action costs, static functions or derived predicates), read in
; conditions with every kind of operator (fuel + fuel * 2, a sum of three, a
; negation, fuel >= 1) and changed by effects, for the tables that
; serialization fills for such a task.
(define (domain fuel)
  (:requirements :strips :typing :numeric-fluents)
  (:types cell)
  (:predicates (adjacent ?a - cell ?b - cell) (at ?c - cell) (done))
  (:functions (fuel) - number)
  (:action move
    :parameters (?from - cell ?to - cell)
    :precondition (and (at ?from) (adjacent ?from ?to) (>= (fuel) 1))
    :effect (and (not (at ?from)) (at ?to) (decrease (fuel) 1)))
  (:action refuel
    :parameters ()
    :precondition (and (<= (+ (fuel) (* (fuel) 2)) 6) (> (+ 1 (fuel) (- (fuel))) 0))
    :effect (increase (fuel) 1))
  (:action finish
    :parameters (?c - cell)
    :precondition (at ?c)
    :effect (done)))
