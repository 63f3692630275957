#pragma once

// The planning library is one shared object per process: its API and every type
// thrown across binaries keep default visibility.
#define QEL_API __attribute__((visibility("default")))
