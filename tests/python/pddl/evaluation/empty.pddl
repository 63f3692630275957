; No objects at all.
(define (problem empty)
  (:domain evaluation)
  (:init (sunny))
  (:goal (done)))
