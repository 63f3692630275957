; p0 -> p1 -> p2 -> p3 (the goal), and from p1 a road into a trap that has no
; way out. Five states, one per place.
(define (problem line-1)
  (:domain line)
  (:objects p0 p1 p2 p3 trap - place)
  (:init (at p0)
         (road p0 p1) (road p1 p2) (road p2 p3) (road p1 trap)
         (= (road-cost p0 p1) 2) (= (road-cost p1 p2) 3) (= (road-cost p2 p3) 4) (= (road-cost p1 trap) 1)
         (= (total-cost) 0))
  (:goal (at p3))
  (:metric minimize (total-cost)))
