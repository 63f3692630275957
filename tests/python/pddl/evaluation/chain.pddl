; Four blocks in a chain a-b-c-d (objects 0 to 3); the goal has positive and
; negative literals of every predicate kind.
(define (problem chain)
  (:domain evaluation)
  (:objects a b c d)
  (:init (block a) (block b) (block c) (block d)
         (link a b) (link b a) (edge a b) (edge c a) (between a b c) (between d c b) (sunny)
         (on a b) (on b c) (on c d) (clear a))
  (:goal (and (on d a) (not (on a b)) (held c) (not (clear b))
              (free d) (not (above c d)) (not (ready))
              (block a) (not (link c d)))))
