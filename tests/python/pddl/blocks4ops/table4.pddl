; Four blocks on the table (objects 0 to 3); the goal is the tower d on c on b on a.
(define (problem blocks4ops-table4)
  (:domain blocks4ops)
  (:objects a b c d - block)
  (:init (clear a) (clear b) (clear c) (clear d) (ontable a) (ontable b) (ontable c) (ontable d) (handempty))
  (:goal (and (on d c) (on c b) (on b a))))
