import subprocess
import sys
from pathlib import Path

DEMO = Path(__file__).resolve().parents[3] / "examples" / "demo.py"


def test_demo_runs_and_reports_the_gripper_state_space():
    result = subprocess.run([sys.executable, str(DEMO)], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    assert "state space: 28 states, 104 transitions" in result.stdout
    assert "equivalence classes under graph isomorphism: 16 (of 28 states)" in result.stdout
    assert "gripper sketch: TERMINATING" in result.stdout
    assert "flip sketch: NON_TERMINATING, cycle grab -> drop" in result.stdout
