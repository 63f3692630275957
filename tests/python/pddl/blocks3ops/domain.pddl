; Blocks world without an arm: blocks move directly between towers and the table.
(define (domain blocks3ops)
  (:requirements :strips :typing :negative-preconditions :equality)
  (:types block)
  (:predicates (on ?x - block ?y - block)
               (on-table ?x - block)
               (clear ?x - block))
  (:action move-b-to-b
    :parameters (?bm - block ?bf - block ?bt - block)
    :precondition (and (clear ?bm) (clear ?bt) (on ?bm ?bf) (not (= ?bm ?bt)))
    :effect (and (not (clear ?bt)) (not (on ?bm ?bf)) (on ?bm ?bt) (clear ?bf)))
  (:action move-b-to-t
    :parameters (?bm - block ?bf - block)
    :precondition (and (clear ?bm) (on ?bm ?bf))
    :effect (and (not (on ?bm ?bf)) (on-table ?bm) (clear ?bf)))
  (:action move-t-to-b
    :parameters (?bm - block ?bt - block)
    :precondition (and (clear ?bm) (clear ?bt) (on-table ?bm) (not (= ?bm ?bt)))
    :effect (and (not (clear ?bt)) (not (on-table ?bm)) (on ?bm ?bt))))
