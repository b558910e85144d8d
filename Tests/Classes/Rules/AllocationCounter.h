// Counts every allocation of the test program, so a test can show that a call allocates nothing.
#pragma once

namespace rulestest {

/// Number of calls of operator new so far.
long allocationCount();

} // namespace rulestest
