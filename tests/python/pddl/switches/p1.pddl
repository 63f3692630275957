; Four switches, one on: every subset of them is reachable (16 states), each
; with one action per switch (64 transitions).
(define (problem switches-1)
  (:domain switches)
  (:objects s1 s2 s3 s4 - switch)
  (:init (on s1))
  (:goal (and (on s1) (on s2) (on s3) (on s4))))
