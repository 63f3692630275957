; Switches that turn on only while off: a negative precondition over fluent
; atoms, and an action without a positive precondition.
(define (domain switches)
  (:requirements :strips :typing :negative-preconditions)
  (:types switch)
  (:predicates (on ?s - switch))
  (:action turn-on
    :parameters (?s - switch)
    :precondition (not (on ?s))
    :effect (on ?s))
  (:action turn-off
    :parameters (?s - switch)
    :precondition (on ?s)
    :effect (not (on ?s))))
