#!/usr/bin/env bash
# Builds vurevoz and walks through a short example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
.venv/bin/python examples/demo.py
