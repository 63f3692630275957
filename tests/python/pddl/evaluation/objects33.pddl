; 33 objects o0 to o32, each a block; o32 is clear.
(define (problem objects33)
  (:domain evaluation)
  (:objects o0 o1 o2 o3 o4 o5 o6 o7 o8 o9 o10 o11 o12 o13 o14 o15 o16 o17 o18 o19 o20 o21 o22 o23 o24 o25 o26 o27 o28 o29 o30 o31 o32)
  (:init (block o0) (block o1) (block o2) (block o3) (block o4) (block o5) (block o6) (block o7) (block o8) (block o9) (block o10) (block o11) (block o12) (block o13) (block o14) (block o15) (block o16) (block o17) (block o18) (block o19) (block o20) (block o21) (block o22) (block o23) (block o24) (block o25) (block o26) (block o27) (block o28) (block o29) (block o30) (block o31) (block o32)
         (on o0 o32) (clear o32) (sunny))
  (:goal (done)))
