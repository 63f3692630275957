; Blocks for evaluating description-logic constructors: static (block, link,
; edge, between, sunny), fluent (on, clear, held, done) and derived (above,
; free, ready) predicates of arity 0 to 3, and no constants, so that a problem
; without objects has no objects at all.
(define (domain evaluation)
  (:requirements :strips :negative-preconditions :derived-predicates)
  (:predicates (block ?x) (link ?x ?y) (edge ?x ?y) (between ?x ?y ?z) (sunny)
               (on ?x ?y) (clear ?x) (held ?x) (done)
               (above ?x ?y) (free ?x) (ready))
  (:derived (above ?x ?y) (on ?x ?y))
  (:derived (free ?x) (and (block ?x) (clear ?x)))
  (:derived (ready) (done))
  (:action pick
    :parameters (?x ?y)
    :precondition (and (on ?x ?y) (clear ?x))
    :effect (and (not (on ?x ?y)) (not (clear ?x)) (clear ?y) (held ?x)))
  (:action finish
    :parameters ()
    :precondition (sunny)
    :effect (done)))
