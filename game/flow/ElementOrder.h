// The orders the level bar is sorted in. Each compares, never subtracts: the keys come from
// files, and a difference of two of them may not fit an int.
#pragma once

class M3DOMObject;

// Below 0, 0 or above 0 as a comes before, with or after b: the sort key ascending, then the
// names without regard to case.
int CompareBySortKeyThenName(const M3DOMObject* a, const M3DOMObject* b);
// The same by the element type id alone.
int CompareByTypeId(const M3DOMObject* a, const M3DOMObject* b);
