; Lamps in rooms and a charge level: a small domain that uses every supported
; feature (constants, negation, equality, conditional and universal effects,
; derived predicates over two strata, numeric fluents with every operator,
; undefined values, action costs).
(define (domain features)
  (:requirements :strips :typing :negative-preconditions :equality :conditional-effects
                 :derived-predicates :numeric-fluents :action-costs)
  (:types lamp room)
  (:constants hall - room)
  (:predicates (on ?l - lamp)
               (in ?l - lamp ?r - room)
               (broken ?l - lamp)
               (linked ?a - lamp ?b - lamp)
               (lit ?r - room)
               (dark ?r - room)
               (gloomy))
  (:functions (level) - number
              (reserve) - number
              (spare) - number
              (power ?l - lamp) - number
              (total-cost) - number)
  (:derived (lit ?r - room)
            (exists (?l - lamp) (and (in ?l ?r) (on ?l) (not (broken ?l)))))
  (:derived (dark ?r - room) (not (lit ?r)))
  (:derived (gloomy)
            (or (dark hall) (exists (?r - room) (and (dark ?r) (not (= ?r hall))))))
  (:action switch-on
    :parameters (?l - lamp)
    :precondition (and (not (on ?l)) (not (broken ?l)))
    :effect (and (on ?l)
                 (increase (total-cost) (power ?l))
                 (forall (?m - lamp) (when (and (linked ?l ?m) (not (= ?l ?m))) (on ?m)))))
  (:action switch-off
    :parameters (?l - lamp)
    :precondition (on ?l)
    :effect (and (not (on ?l)) (increase (total-cost) 1)))
  (:action blackout
    :parameters (?r - room)
    :precondition (lit ?r)
    :effect (and (forall (?l - lamp) (when (in ?l ?r) (not (on ?l))))
                 (increase (total-cost) 2)))
  (:action smash
    :parameters (?l - lamp)
    :precondition (and (on ?l) (not (gloomy)))
    :effect (and (broken ?l) (increase (total-cost) 5)))
  (:action charge
    :parameters ()
    :precondition (< (level) 4)
    :effect (and (increase (level) 1) (increase (total-cost) 1)))
  (:action drain
    :parameters ()
    :precondition (> (level) 0)
    :effect (and (decrease (level) 1) (increase (total-cost) 1)))
  (:action halve
    :parameters ()
    :precondition (= (level) 4)
    :effect (and (scale-down (level) 2) (increase (total-cost) 1)))
  (:action double
    :parameters ()
    :precondition (and (> (level) 0) (<= (* (level) 2) 4))
    :effect (and (scale-up (level) 2) (increase (total-cost) 1)))
  (:action reset
    :parameters ()
    :precondition (and (not (= (level) 0)) (>= (/ (level) 1) (- 1)))
    :effect (and (assign (level) (+ 0 0 (- (level) (level)))) (increase (total-cost) 1)))
  (:action fill-reserve
    :parameters ()
    :precondition (not (= (level) 3))
    :effect (and (assign (reserve) 1) (increase (total-cost) 1)))
  (:action use-reserve
    :parameters ()
    :precondition (> (reserve) 0)
    :effect (and (decrease (reserve) 1) (increase (total-cost) 1)))
  (:action bump
    :parameters ()
    :precondition ()
    :effect (and (increase (spare) 1) (increase (total-cost) 1))))
