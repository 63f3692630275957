; The state holds done (so the derived ready) and the static sunny; the goal
; asks for done and ready to be false, and for sunny.
(define (problem negative-goal)
  (:domain evaluation)
  (:objects a b)
  (:init (sunny) (done) (block a) (on a b))
  (:goal (and (not (done)) (not (ready)) (sunny))))
