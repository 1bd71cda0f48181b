// Counts the calls of operator new that the calling thread makes while a call runs, to show
// that a per-frame path allocates nothing. The library replaces every form of operator new and
// delete of the program that links it (all on malloc and free, so that the sanitizers see
// them paired), so a program that counts is a program of its own.
#pragma once

// Switches counting on or off for the calling thread.
void SetAllocationCounting(bool bOn);
// The operator news this thread made while counting was on.
long CountedAllocations();

// The operator news that `call` makes on this thread. Only the thread's own news count: the
// sound output's thread, say, is not the caller's.
template <class Call>
long AllocationsDuring(Call&& call) {
    const long before = CountedAllocations();
    SetAllocationCounting(true);
    call();
    SetAllocationCounting(false);
    return CountedAllocations() - before;
}
