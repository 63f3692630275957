"""A generation call that a signal stops: `python interrupted_generation.py CALL SIGNAL [again]`,
CALL a name of generation_calls.CALLS and SIGNAL `SIGINT` (Python's own handler, which raises
KeyboardInterrupt, as Ctrl-C) or `SIGALRM` (a handler that raises LookupError). Prints "ready"
just before the call, for the parent to send the signal, then, as JSON, the name of what the call
raised, whether anything is chained to it, and the monotonic time at which it reached this caller
(null for a call that returned). With `again`, the same call made again on the same context, and
made on a fresh context, must agree, which the JSON tells as well."""

import json
import signal
import sys
import time

from generation_calls import Call, summary

name, signal_name = sys.argv[1], sys.argv[2]
again = sys.argv[3:] == ["again"]


def raise_lookup_error(signum, frame):
    raise LookupError("from the handler")


signal.signal(signal.SIGINT, signal.default_int_handler)
signal.signal(signal.SIGALRM, raise_lookup_error)
call = Call(name)
context = call.fresh()
call.prepare(context)
report = {"error": None, "chained": None, "caught": None}
print("ready", flush=True)
try:
    call(context)
except (KeyboardInterrupt, LookupError) as error:
    report.update(caught=time.monotonic(), error=type(error).__name__, chained=error.__context__ is not None or error.__cause__ is not None)
if again:
    report["again"] = summary(call, call(context)) == summary(call, call(call.fresh()))
print(json.dumps(report))
