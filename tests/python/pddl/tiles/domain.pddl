; Cells to walk and fuel to spend: static (adjacent), fluent (at, visited,
; done) and derived (near-home) predicates, a constant used beside a variable
; in one atom, static functions of two and no arguments, a fluent and an
; auxiliary function (total-cost), and numeric conditions (fuel + charge * 2,
; a sum of three, a negation, fuel >= 1), for the serialization of the
; formalism.
(define (domain tiles)
  (:requirements :strips :typing :negative-preconditions :derived-predicates :numeric-fluents :action-costs)
  (:types cell)
  (:constants home - cell)
  (:predicates (adjacent ?a - cell ?b - cell) (at ?c - cell) (visited ?c - cell) (near-home ?c - cell) (done))
  (:functions (distance ?a - cell ?b - cell) - number (fuel) - number (charge) - number (total-cost) - number)
  (:derived (near-home ?c - cell) (adjacent ?c home))
  (:action move
    :parameters (?from - cell ?to - cell)
    :precondition (and (at ?from) (adjacent ?from ?to) (not (visited ?to)) (>= (fuel) (distance ?from ?to)))
    :effect (and (not (at ?from)) (at ?to) (visited ?to) (decrease (fuel) (distance ?from ?to)) (increase (total-cost) 1)))
  (:action rest
    :parameters (?c - cell)
    :precondition (and (at ?c) (near-home ?c))
    :effect (visited ?c))
  (:action refuel
    :parameters ()
    :precondition (and (<= (+ (fuel) (* (charge) 2)) 10) (> (+ 1 (fuel) (- (charge))) 0))
    :effect (increase (fuel) 1))
  (:action finish
    :parameters ()
    :precondition (and (at home) (not (adjacent home home)) (>= (fuel) 1))
    :effect (done)))
