// The engine harness is header-only; this file keeps the support library non-empty.
#include "support/engine_fixture.h"
